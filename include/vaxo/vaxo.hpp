#pragma once

// Every public header of the library.

// kit
#include <vaxo/kit/enumeration.hpp>

// protocol
#include <vaxo/protocol/protocol_version.hpp>

// crypto
#include <vaxo/crypto/multipart_hash.hpp>
#include <vaxo/crypto/sha256_pure.hpp>
#include <vaxo/crypto/sha512_pure.hpp>
#include <vaxo/crypto/sha_pure.hpp>

// creator

// parser

// sdk

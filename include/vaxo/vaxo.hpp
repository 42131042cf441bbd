#pragma once

// Every public header of the library.

// kit
#include <vaxo/kit/enumeration.hpp>

// protocol
#include <vaxo/protocol/protocol_version.hpp>

// crypto
#include <vaxo/crypto/base64.hpp>
#include <vaxo/crypto/byte_array_utils.hpp>
#include <vaxo/crypto/rc4_encoder.hpp>

// creator

// parser

// sdk

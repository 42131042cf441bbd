#pragma once

// Every public header of the library.

// kit
#include <vaxo/kit/enumeration.hpp>
#include <vaxo/kit/record.hpp>

// protocol
#include <vaxo/protocol/protocol_version.hpp>

// crypto
#include <vaxo/crypto/secret_settings.hpp>

// creator

// parser

// sdk

#pragma once

// Every public header of the library.

// kit
#include <vaxo/kit/data_type_extension.hpp>
#include <vaxo/kit/enumeration.hpp>
#include <vaxo/kit/measure_time_kit.hpp>
#include <vaxo/kit/utility_tool_kit.hpp>
#include <vaxo/kit/vaxo_logger.hpp>

// protocol
#include <vaxo/protocol/para_structure.hpp>
#include <vaxo/protocol/protocol_version.hpp>

// crypto

// creator

// parser

// sdk

#pragma once

// The device type that travels as a numeric code, for the readers of received records.

#include <vaxo/protocol/device_type_set.hpp>

#include <cstdint>
#include <optional>

namespace vaxo::detail {

// The type with this code, or none when no type has it.
std::optional<DeviceTypeSet> deviceTypeOfCode(std::int32_t code) noexcept;

} // namespace vaxo::detail

#pragma once

#include <vaxo/protocol/device_type_set.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace vaxo {

// The numeric codes under which device types travel where the protocol carries them as numbers
// (timer texts, trigger and action lists, the installed-types mask of a report). Every type but
// Unknown has one; codes are not ordinals.
struct DeviceTypeUtil {
  DeviceTypeUtil() = delete;

  // The code of the type with this wire text; none for "unknown" and for a text naming no type.
  static std::optional<std::int32_t>
  findDeviceTypeNumber(std::string_view deviceTypeString) noexcept;

  // The wire text of the type with this code, or none.
  static std::optional<std::string_view>
  findDeviceTypeString(std::int32_t deviceTypeNumber) noexcept;
};

} // namespace vaxo

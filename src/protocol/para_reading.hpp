#pragma once

// Small reading steps shared by the automation records' readers.

#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/device_type_util.hpp>
#include <vaxo/protocol/protocol_key.hpp>

#include "kit/json_reader.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vaxo::detail {

// The low 32 bits as a signed number.
constexpr std::int32_t low32(std::uint64_t number) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

// The device type that travels as this numeric code, or none when no type has it.
inline std::optional<DeviceTypeSet> deviceTypeOfCode(std::int32_t code) noexcept {
  const auto wire = DeviceTypeUtil::findDeviceTypeString(code);
  if (!wire) {
    return std::nullopt;
  }
  return fromRaw<DeviceTypeSet>(*wire);
}

// A hex mask under `key`; a text with a bad digit leaves the field as it was.
inline void readMask(const boost::json::object &raw, ProtocolKey key,
                     std::optional<std::vector<bool>> &field) {
  if (const auto text = JsonReader::read<std::string_view>(raw, key)) {
    if (auto bits = HexToolKit::hexStringToBoolList(*text, 0)) {
      field = std::move(*bits);
    }
  }
}

} // namespace vaxo::detail

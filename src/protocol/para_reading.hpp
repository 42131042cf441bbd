#pragma once

// Small reading steps shared by the automation records' readers and the content decoders. Each
// list they make is charged to the current account (kit/byte_budget.hpp) where it is made, so a
// reader charges for its fields without repeating them anywhere else.

#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/protocol/protocol_key.hpp>
#include <vaxo/protocol/week_mask.hpp>

#include "kit/byte_budget.hpp"
#include "kit/json_reader.hpp"
#include "kit/low_bits.hpp"
#include "protocol/device_type_code.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vaxo::detail {

// The seven days of `week` from bits 0 to 6 of `days`, as WeekMask::initialFromBoolList sets
// them from a list of seven entries.
inline void setWeekDays(WeekMask &week, std::uint64_t days) noexcept {
  for (const auto &row : EnumTraits<WeekMaskIndex>::rows) {
    week.setWeekMaskBit(row.value, ((days >> raw(row.value)) & 1U) != 0);
  }
}

// A list the kit has built, charged for what it holds as it goes into a field. The masks read
// from a message's text or numbers take at most a few times the bytes that spell them, so they
// are charged once they are there.
template <class T> std::vector<T> chargedList(std::vector<T> list) {
  chargeHeld(list);
  return list;
}

// A hex mask under `key`, charged once it is read; a text with a bad digit leaves the field as
// it was and charges nothing.
inline void readMask(const boost::json::object &raw, ProtocolKey key,
                     std::optional<std::vector<bool>> &field) {
  if (const auto text = JsonReader::read<std::string_view>(raw, key)) {
    if (auto bits = HexToolKit::hexStringToBoolList(*text, 0)) {
      field = chargedList(std::move(*bits));
    }
  }
}

} // namespace vaxo::detail

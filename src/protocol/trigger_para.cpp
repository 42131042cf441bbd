#include <vaxo/protocol/trigger_para.hpp>

#include "kit/hex_bits.hpp"
#include "protocol/para_reading.hpp"

namespace vaxo {
namespace {

// Reads 64 bits first and then keeps the low 32, so a number too wide for the field is cut down
// instead of refused.
void readLow32(const boost::json::object &raw, ProtocolKey key,
               std::optional<std::int32_t> &field) {
  if (const auto number = detail::JsonReader::read<std::uint64_t>(raw, key)) {
    field = detail::low32(*number);
  }
}

} // namespace

// Each list a reader makes is charged to the account a message is read under, if any, where it
// is made.
void TriggerPara::initialFromRawList(std::span<const std::int64_t> rawList) {
  if (rawList.size() != 10) {
    return;
  }
  const auto word = [&](std::size_t i) { return static_cast<std::uint64_t>(rawList[i]); };
  inputDeviceIndex = detail::low32(word(0));
  if (const auto type = detail::deviceTypeOfCode(detail::low32(word(1)))) {
    inputDeviceType = *type;
  }
  triggerIndex = detail::low32(word(2));
  subIndex = detail::low32(word(3));
  // The first number covers actions 0 to 31; should it carry higher bits, their entries are
  // kept, behind those of the second number.
  userActionMask = detail::chargedList(detail::joinedBoolList(word(4), word(5)));
  defaultActionMask = detail::chargedList(HexToolKit::longToBoolList(word(6), 0));
  triggerStatus = detail::chargedList(HexToolKit::longToBoolList(word(7), 0));
  triggerMask = detail::chargedList(HexToolKit::longToBoolList(word(8), 0));
  delay = detail::low32(word(9));
}

// Sets neither inputDeviceType nor subIndex.
void TriggerPara::initialFromRawJsonObject(const boost::json::object &raw) {
  readLow32(raw, ProtocolKey::InputDeviceIndex, inputDeviceIndex);
  readLow32(raw, ProtocolKey::TriggerIndex, triggerIndex);
  detail::readMask(raw, ProtocolKey::ActionMask, userActionMask);
  detail::readMask(raw, ProtocolKey::DefaultActionMask, defaultActionMask);
  detail::readMask(raw, ProtocolKey::TriggerStatus, triggerStatus);
  detail::readMask(raw, ProtocolKey::TriggerMask, triggerMask);
  readLow32(raw, ProtocolKey::Delay, delay);
}

} // namespace vaxo

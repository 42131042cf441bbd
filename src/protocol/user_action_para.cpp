#include <vaxo/protocol/user_action_para.hpp>

#include "kit/byte_budget.hpp"
#include "protocol/para_reading.hpp"

namespace vaxo {

// Each list a reader makes is charged to the account a message is read under, if any, where it
// is made.
void UserActionPara::initialFromRawList(std::span<const std::int64_t> rawList) {
  if (rawList.size() <= 4) {
    return;
  }
  const auto word = [&](std::size_t i) { return static_cast<std::uint64_t>(rawList[i]); };
  actionIndex = detail::low32(word(0));
  if (const auto type = detail::deviceTypeOfCode(detail::low32(word(1)))) {
    devType = *type;
  }
  rlyAction = detail::chargedList(HexToolKit::longToBoolList(word(2), 0));
  rlyMask = detail::chargedList(HexToolKit::longToBoolList(word(3), 0));
  paraMask = detail::chargedList(HexToolKit::longToBoolList(word(4), 0));
  std::vector<ParaStructure> words;
  if (rawList[4] > 0) {
    detail::reserveCharged(words, rawList.size() - 5);
    for (std::size_t i = 5; i < rawList.size(); ++i) {
      words.emplace_back(word(i));
    }
  }
  paraList = std::move(words);
}

void UserActionPara::initialFromRawJsonObject(const boost::json::object &raw) {
  if (const auto index = detail::JsonReader::read<std::int32_t>(raw, ProtocolKey::ActionIndex)) {
    actionIndex = *index;
  }
  if (const auto code = detail::JsonReader::read<std::int32_t>(raw, ProtocolKey::DevType)) {
    if (const auto type = detail::deviceTypeOfCode(*code)) {
      devType = *type;
    }
  }
  detail::readMask(raw, ProtocolKey::RlyAction, rlyAction);
  detail::readMask(raw, ProtocolKey::RlyMask, rlyMask);
  // The command side writes parameter words as signed 64-bit numbers, so a word with bit 63
  // set comes back negative; both spellings carry the same bits.
  if (const auto words =
          detail::JsonReader::read<std::vector<detail::JsonWord64>>(raw, ProtocolKey::Para)) {
    // Both lists are charged to the account a message is read under: the numbers, passing, and
    // the words they become.
    detail::chargeHeld(*words);
    paraList = detail::makeCharged<ParaStructure>(words->size(), [&](auto &list) {
      for (const auto word : *words) {
        list.emplace_back(word.bits);
      }
    });
  }
  detail::readMask(raw, ProtocolKey::ParaMask, paraMask);
}

} // namespace vaxo

#include <vaxo/protocol/timer_para_v2.hpp>

#include <vaxo/kit/hex_tool_kit.hpp>

#include "kit/hex_bits.hpp"
#include "protocol/para_reading.hpp"

#include <algorithm>

namespace vaxo {
namespace {

// Entries of the user action mask that go into the first of its two numbers.
constexpr std::size_t kHalf = 32;

// Takes entries from `from` up to but not including `to`; both must lie within the list.
std::int64_t bitsOf(const std::vector<bool> &list, std::size_t from, std::size_t to) {
  return static_cast<std::int64_t>(HexToolKit::boolListToLong(
      std::vector<bool>(list.begin() + static_cast<std::ptrdiff_t>(from),
                        list.begin() + static_cast<std::ptrdiff_t>(to))));
}

// One mask of the record, charged.
std::vector<bool> boolsOf(std::int64_t number) {
  return detail::chargedList(HexToolKit::longToBoolList(static_cast<std::uint64_t>(number), 0));
}

} // namespace

std::vector<std::int64_t> TimerParaV2::toParaList() const {
  const auto &base = timerBasePara;
  const std::size_t n = userActionMask.size();
  // A mask of 40 entries puts 0 to 31 in the fifth number and the remaining 8 in the sixth. With
  // 32 or fewer the sixth is 0, and the test keeps bitsOf from starting past the end.
  return {
      base.timerIndex,
      base.enable ? 1 : 0,
      base.posix,
      static_cast<std::int64_t>(base.getWeekMaskForUTC0().toULong()),
      bitsOf(userActionMask, 0, std::min(n, kHalf)),
      n > kHalf ? bitsOf(userActionMask, kHalf, n) : 0,
      static_cast<std::int64_t>(HexToolKit::boolListToLong(triggerStatus)),
      static_cast<std::int64_t>(HexToolKit::boolListToLong(triggerMask)),
  };
}

// Each list a reader makes is charged to the account a message is read under, if any, where it
// is made.
void TimerParaV2::initialFromRawList(std::span<const std::int64_t> timerParaV2List) {
  if (timerParaV2List.size() != 8) {
    return;
  }
  const auto &n = timerParaV2List;
  auto &base = timerBasePara;
  base.timerIndex = detail::low32(static_cast<std::uint64_t>(n[0]));
  base.enable = n[1] > 0;
  base.posix = n[2];
  // Seven entries only for 0 to 127; a negative number reads as 64 bits and is no week.
  if (n[3] >= 0 && n[3] < 128) {
    detail::setWeekDays(base.getWeekMaskForUTC0(), static_cast<std::uint64_t>(n[3]));
  }
  userActionMask = detail::chargedList(
      detail::joinedBoolList(static_cast<std::uint64_t>(n[4]), static_cast<std::uint64_t>(n[5])));

  triggerStatus = boolsOf(n[6]);
  triggerMask = boolsOf(n[7]);
}

} // namespace vaxo

/*
 * Keeps one flag per weekday and converts the set to and from other forms. A day's raw value is
 * its slot in the array and also its bit in the number, so all the forms agree on the order.
 */
#include <vaxo/protocol/week_mask.hpp>

#include <vaxo/kit/hex_tool_kit.hpp>

namespace vaxo {
namespace {

std::size_t slot(WeekMaskIndex index) noexcept { return static_cast<std::size_t>(raw(index)); }

} // namespace

bool WeekMask::getWeekMaskBit(WeekMaskIndex index) const noexcept {
  return weekMaskBitList_[slot(index)];
}

void WeekMask::setWeekMaskBit(WeekMaskIndex index, bool bitValue) noexcept {
  weekMaskBitList_[slot(index)] = bitValue;
}

void WeekMask::initialFromWeekMask(const WeekMask &other) noexcept {
  weekMaskBitList_ = other.weekMaskBitList_;
}

void WeekMask::initialFromBoolList(const std::vector<bool> &boolList) {
  // A list of any other length is ignored and the current days stay.
  if (boolList.size() != weekMaskBitList_.size()) {
    return;
  }
  for (std::size_t d = 0; d < weekMaskBitList_.size(); ++d) {
    weekMaskBitList_[d] = boolList[d];
  }
}

std::vector<bool> WeekMask::flags() const {
  return std::vector<bool>(weekMaskBitList_.begin(), weekMaskBitList_.end());
}

std::string WeekMask::toHexString() const { return HexToolKit::boolListToHexString(flags()); }

// Entry d becomes bit d: with only days 0 and 2 set the result is 1 + 4 = 5, and a full week gives
// 127.
std::uint64_t WeekMask::toULong() const noexcept {
  std::uint64_t out = 0;
  for (std::size_t d = 0; d < weekMaskBitList_.size(); ++d) {
    if (weekMaskBitList_[d]) {
      out |= std::uint64_t{1} << d;
    }
  }
  return out;
}

bool WeekMask::isEmpty() const noexcept { return toULong() == 0; }

} // namespace vaxo

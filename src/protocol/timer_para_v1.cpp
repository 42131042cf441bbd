#include <vaxo/protocol/timer_para_v1.hpp>

#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/protocol/device_type_util.hpp>

#include "kit/hex_bits.hpp"
#include "kit/local_time.hpp"
#include "protocol/para_reading.hpp"

#include <array>
#include <charconv>

namespace vaxo {
namespace {

// Days to add to a weekday in the phone's zone to get the UTC weekday of the timer's time:
// the difference of the two weekdays of the same instant. No zone is a day or more away from
// UTC, so it is -1, 0 or +1; an instant the platform cannot place stays unshifted.
int weekdayShiftToUtc(std::int64_t posixMillis) {
  const std::int64_t seconds = detail::LocalTime::epochSecondsOfMillis(posixMillis);
  const auto local = detail::LocalTime::localAt(seconds);
  const auto utc = detail::LocalTime::utcAt(seconds);
  if (!local || !utc) {
    return 0;
  }
  switch ((utc->weekday - local->weekday + 7) % 7) {
  case 1:
    return 1;
  case 6:
    return -1;
  default:
    return 0;
  }
}

WeekMask movedBy(const WeekMask &days, int shift) {
  if (shift == 0) {
    WeekMask copy;
    copy.initialFromWeekMask(days);
    return copy;
  }
  const auto all = values<WeekMaskIndex>();
  const int count = static_cast<int>(all.size());
  WeekMask out;
  for (const WeekMaskIndex day : all) {
    if (days.getWeekMaskBit(day)) {
      const int moved = (raw(day) + shift + count) % count;
      out.setWeekMaskBit(all[static_cast<std::size_t>(moved)], true);
    }
  }
  return out;
}

// std::to_chars writes a negative number as "-" and its magnitude, never in two's complement.
template <class Int> std::string upperHex(Int value) {
  std::array<char, 24> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, 16);
  std::string out(buf.data(), end);
  for (char &c : out) {
    if (c >= 'a' && c <= 'f') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

} // namespace

void TimerParaV1::TimerBasePara::setWeekMaskForUTC0(const WeekMask &weekMaskFromUserTimeZone) {
  weekMaskUTC0_.initialFromWeekMask(movedBy(weekMaskFromUserTimeZone, weekdayShiftToUtc(posix)));
}

void TimerParaV1::TimerBasePara::setWeekMaskUTC0FromProtocolBoolList(
    const std::vector<bool> &boolList) {
  weekMaskUTC0_.initialFromBoolList(boolList);
}

WeekMask TimerParaV1::TimerBasePara::getWeekMaskForUserTimeZone() const {
  return movedBy(weekMaskUTC0_, -weekdayShiftToUtc(posix));
}

std::string TimerParaV1::toTimerParaV1String() const {
  const auto &base = timerBasePara;
  std::string out = upperHex(base.timerIndex);
  out += ',';
  out += upperHex(base.posix);
  out += ',';
  out += base.getWeekMaskForUTC0().toHexString();
  out += ',';
  out += base.enable ? '1' : '0';
  out += ',';
  if (const auto code = DeviceTypeUtil::findDeviceTypeNumber(raw(base.devType))) {
    out += upperHex(*code);
    out += ',';
  }
  out += HexToolKit::boolListToHexString(actionMask);
  out += ',';
  out += HexToolKit::boolListToHexString(rlyMask);
  return out;
}

// Each list a reader makes is charged to the account a message is read under, if any, where it
// is made.
void TimerParaV1::initialFromRaw(std::string_view timerParaV1String) {
  constexpr std::size_t kFields = 7;
  // Every comma counts, so a trailing one makes an eighth, empty field.
  std::array<std::string_view, kFields> piece{};
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const auto comma = timerParaV1String.find(',', start);
    if (count == kFields) {
      return;
    }
    piece[count++] = timerParaV1String.substr(start, comma - start);
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  if (count != kFields) {
    return;
  }

  auto &base = timerBasePara;
  if (const auto v = HexToolKit::hexStringToULong(piece[0])) {
    base.timerIndex = detail::low32(*v);
  }
  if (const auto v = HexToolKit::hexStringToULong(piece[1])) {
    base.posix = static_cast<std::int64_t>(*v);
  }
  // Read as a mask (any count of digits, a bad digit reported): the week is bits 0 to 6, and
  // only a value of at most 127 is a week.
  if (const auto days = detail::readHexNumber(piece[2])) {
    if (days->fits && days->value < 128) {
      detail::setWeekDays(base.getWeekMaskForUTC0(), days->value);
    }
  }
  if (const auto v = HexToolKit::hexStringToULong(piece[3])) {
    base.enable = *v != 0;
  }
  if (const auto v = HexToolKit::hexStringToULong(piece[4])) {
    if (const auto type = detail::deviceTypeOfCode(detail::low32(*v))) {
      base.devType = *type;
    }
  }
  if (auto mask = HexToolKit::hexStringToBoolList(piece[5], 0)) {
    actionMask = detail::chargedList(std::move(*mask));
  }
  if (auto mask = HexToolKit::hexStringToBoolList(piece[6], 0)) {
    rlyMask = detail::chargedList(std::move(*mask));
  }
}

} // namespace vaxo

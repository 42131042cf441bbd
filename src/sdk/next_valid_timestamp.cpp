#include "sdk/next_valid_timestamp.hpp"

#include "kit/local_time.hpp"

#include <chrono>
#include <limits>
#include <optional>
#include <tuple>

namespace vaxo::detail {
namespace {

struct LocalMoment {
  CalendarTime fields;
  std::int64_t millis = 0; // 0 to 999
};

std::optional<LocalMoment> localMomentOf(std::int64_t epochMillis) {
  const auto fields = LocalTime::localAt(LocalTime::epochSecondsOfMillis(epochMillis));
  if (!fields) {
    return std::nullopt;
  }
  // From the remainder rather than as epochMillis - seconds * 1000, whose product overflows for
  // the first 808 milliseconds of the range.
  const std::int64_t remainder = epochMillis % 1000;
  return LocalMoment{*fields, remainder < 0 ? remainder + 1000 : remainder};
}

// Epoch seconds in milliseconds, or no value beyond the range.
std::optional<std::int64_t> millisOfSeconds(std::int64_t epochSeconds) {
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1000;
  if (epochSeconds > limit || epochSeconds < -limit) {
    return std::nullopt;
  }
  return epochSeconds * 1000;
}

// Local dates and times compare field by field, not as instants: in an overlap the second pass
// of a wall time does not count as later than its first.
auto wallOrder(const LocalMoment &m) {
  return std::tie(m.fields.year, m.fields.month, m.fields.day, m.fields.hour, m.fields.minute,
                  m.fields.second, m.millis);
}

} // namespace

std::int64_t calculateNextValidTimestamp(std::int64_t timestamp, std::int64_t nowMillis) {
  const auto timer = localMomentOf(timestamp);
  const auto now = localMomentOf(nowMillis);
  if (!timer || !now || wallOrder(*now) <= wallOrder(*timer)) {
    return timestamp;
  }
  const CalendarTime &t = timer->fields;
  const CalendarTime &n = now->fields;
  const bool tomorrow = t.hour < n.hour || (t.hour == n.hour && n.minute >= t.minute);
  // Tomorrow is the next calendar day, not 24 hours on: the two differ across a change of the
  // zone's offset.
  const auto instants =
      LocalTime::instantsOfLocal(n.year, n.month, n.day + (tomorrow ? 1 : 0), t.hour, t.minute, 0);
  if (!instants) {
    return timestamp;
  }
  // The first pass of an overlap can lie before now (the clock is already in the second pass of
  // the same hour); a one-shot timer in the past would never fire, so the second pass is taken.
  // Near the end of the range the next occurrence may lie beyond it: the time then stays.
  const auto earlier = millisOfSeconds(instants->earlier);
  if (earlier && *earlier > nowMillis) {
    return *earlier;
  }
  const auto later = millisOfSeconds(instants->later);
  return later ? *later : timestamp;
}

std::int64_t calculateNextValidTimestamp(std::int64_t timestamp) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return calculateNextValidTimestamp(
      timestamp, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace vaxo::detail

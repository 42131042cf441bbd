#include "kit/local_time.hpp"

#include <ctime>
#include <limits>

namespace vaxo::detail {
namespace {

std::optional<std::time_t> toTimeT(std::int64_t epochSeconds) {
  if constexpr (sizeof(std::time_t) < sizeof(std::int64_t)) {
    if (epochSeconds < std::numeric_limits<std::time_t>::min() ||
        epochSeconds > std::numeric_limits<std::time_t>::max()) {
      return std::nullopt;
    }
  }
  return static_cast<std::time_t>(epochSeconds);
}

CalendarTime fromTm(const std::tm &tm) {
  CalendarTime out;
  out.year = static_cast<std::int64_t>(tm.tm_year) + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.weekday = tm.tm_wday;
  out.utcOffsetSeconds = tm.tm_gmtoff;
  return out;
}

} // namespace

std::optional<CalendarTime> LocalTime::localAt(std::int64_t epochSeconds) {
  const auto t = toTimeT(epochSeconds);
  if (!t) {
    return std::nullopt;
  }
  // localtime_r need not consult TZ again by itself; tzset makes a changed zone count now.
  tzset();
  std::tm tm{};
  if (localtime_r(&*t, &tm) == nullptr) {
    return std::nullopt;
  }
  return fromTm(tm);
}

std::optional<CalendarTime> LocalTime::utcAt(std::int64_t epochSeconds) {
  const auto t = toTimeT(epochSeconds);
  if (!t) {
    return std::nullopt;
  }
  std::tm tm{};
  if (gmtime_r(&*t, &tm) == nullptr) {
    return std::nullopt;
  }
  auto out = fromTm(tm);
  out.utcOffsetSeconds = 0;
  return out;
}

} // namespace vaxo::detail

#include "kit/local_time.hpp"

#include <algorithm>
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

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (H. Hinnant's
// days_from_civil). Linear in `day`, so a day past the month's end simply counts on.
constexpr std::int64_t daysFromCivil(std::int64_t year, std::int64_t month,
                                     std::int64_t day) noexcept {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}
static_assert(daysFromCivil(1970, 1, 1) == 0 && daysFromCivil(2000, 3, 1) == 11017 &&
              daysFromCivil(2024, 2, 30) == daysFromCivil(2024, 3, 1) &&
              daysFromCivil(1969, 12, 31) == -1);

std::optional<std::int64_t> offsetAt(std::int64_t epochSeconds) {
  const auto local = LocalTime::localAt(epochSeconds);
  if (!local) {
    return std::nullopt;
  }
  return local->utcOffsetSeconds;
}

// How many ZoneReadings are alive on this thread.
thread_local int zoneReadings = 0;

void readZone() {
  // localtime_r need not consult TZ again by itself; tzset makes a changed zone count now.
  if (zoneReadings == 0) {
    tzset();
  }
}

} // namespace

LocalTime::ZoneReading::ZoneReading() {
  readZone();
  ++zoneReadings;
}

LocalTime::ZoneReading::~ZoneReading() { --zoneReadings; }

std::optional<LocalInstants> LocalTime::instantsOfLocal(std::int64_t year, std::int32_t month,
                                                        std::int32_t day, std::int32_t hour,
                                                        std::int32_t minute, std::int32_t second) {
  if (year < -1'000'000'000 || year > 1'000'000'000 || month < 1 || month > 12) {
    return std::nullopt;
  }
  // The wall time counted as if it were UTC. The instant is this minus the offset in force at
  // it; the offsets a day before and a day after are the only two the wall time can mean,
  // since no zone changes its offset twice within two days. mktime is not used: with
  // tm_isdst = -1, glibc resolves an overlap by the summer-time guess of its previous call, so
  // the answer would depend on unrelated earlier calls.
  constexpr std::int64_t secondsPerDay = 86'400;
  const ZoneReading zone;
  const std::int64_t wall = daysFromCivil(year, month, day) * secondsPerDay +
                            std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
  const auto offsetBefore = offsetAt(wall - secondsPerDay);
  const auto offsetAfter = offsetAt(wall + secondsPerDay);
  if (!offsetBefore || !offsetAfter) {
    return std::nullopt;
  }
  const std::int64_t byBefore = wall - *offsetBefore;
  const std::int64_t byAfter = wall - *offsetAfter;
  const auto occursAt = [wall](std::int64_t instant) {
    const auto offset = offsetAt(instant);
    return offset && instant + *offset == wall;
  };
  const bool before = occursAt(byBefore);
  const bool after = occursAt(byAfter);
  if (before && after) {
    return LocalInstants{std::min(byBefore, byAfter), std::max(byBefore, byAfter)};
  }
  if (after) {
    return LocalInstants{byAfter, byAfter};
  }
  // Occurs by the earlier offset only, or not at all (a gap): read with the earlier offset.
  return LocalInstants{byBefore, byBefore};
}

std::optional<CalendarTime> LocalTime::localAt(std::int64_t epochSeconds) {
  const auto t = toTimeT(epochSeconds);
  if (!t) {
    return std::nullopt;
  }
  readZone();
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

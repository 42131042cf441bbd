#pragma once

// The one place that reads the system's time zone. Every call looks the zone up anew, so a
// change of TZ (in tests, or by the app) takes effect on the next call, except inside a
// ZoneReading, which reads it once for a whole piece of work.

#include <cstdint>
#include <optional>

namespace vaxo::detail {

struct CalendarTime {
  std::int64_t year = 1970;
  std::int32_t month = 1;            // 1 to 12
  std::int32_t day = 1;              // 1 to 31
  std::int32_t hour = 0;             // 0 to 23
  std::int32_t minute = 0;           // 0 to 59
  std::int32_t second = 0;           // 0 to 60 (a leap second where the zone data has one)
  std::int32_t weekday = 4;          // 0 Sunday to 6 Saturday
  std::int64_t utcOffsetSeconds = 0; // positive east of UTC
};

// The instants at which a local date and time occurs in the system's current time zone. Most
// occur once (earlier == later). One inside a daylight-saving overlap occurs twice: earlier is
// the first pass (still in summer time), later the second. One inside a gap never occurs: both
// are the instant the wall time gives under the offset in force before the gap, which lies
// after the gap by as much as the wall time lies after the gap's start (02:30 in a gap from
// 02:00 to 03:00 becomes 03:30).
struct LocalInstants {
  std::int64_t earlier = 0; // epoch seconds
  std::int64_t later = 0;
};

struct LocalTime {
  LocalTime() = delete;

  // While one is alive on a thread, the calls on that thread do not read the zone again: the
  // calls of one piece of work (the timers of one message, the offsets around one local time)
  // pay for one reading, which with TZ unset is a look at the system's zone file. Outside any,
  // every call reads the zone anew. (The zone is the process's: a reading on another thread
  // still takes effect here.)
  class ZoneReading {
  public:
    ZoneReading();
    ~ZoneReading();
    ZoneReading(const ZoneReading &) = delete;
    ZoneReading &operator=(const ZoneReading &) = delete;
  };

  // The calendar fields of the instant in the system's current time zone; no value when the
  // platform cannot represent the instant.
  static std::optional<CalendarTime> localAt(std::int64_t epochSeconds);

  // The calendar fields of the instant in UTC (offset 0).
  static std::optional<CalendarTime> utcAt(std::int64_t epochSeconds);

  // The instants of a local date and time. `day` may run past the end of its month (or below
  // 1): it counts on into the next month (or back into the previous one), so the day after a
  // date is its day + 1. No value when the platform cannot represent the instants.
  static std::optional<LocalInstants> instantsOfLocal(std::int64_t year, std::int32_t month,
                                                      std::int32_t day, std::int32_t hour,
                                                      std::int32_t minute, std::int32_t second);

  // Whole seconds of an instant in milliseconds, rounded towards minus infinity, so that an
  // instant before 1970 falls into the second that contains it.
  static constexpr std::int64_t epochSecondsOfMillis(std::int64_t epochMillis) noexcept {
    const std::int64_t q = epochMillis / 1000;
    return (epochMillis % 1000 < 0) ? q - 1 : q;
  }
};

} // namespace vaxo::detail

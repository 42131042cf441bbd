#include "sdk/next_valid_timestamp.hpp"

#include "support/time_zone_guard.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>

namespace vaxo {
namespace {

using detail::calculateNextValidTimestamp;

constexpr const char *kCet = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr std::int64_t kEarliest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kLatest = std::numeric_limits<std::int64_t>::max();

struct Wall {
  int year, month, day, hour, minute, second, millis;
};

// A local time of the pinned zone in epoch milliseconds, through the C library's own mktime (an
// oracle independent of the code under test; only for times that occur exactly once).
std::int64_t millisOf(const Wall &w) {
  std::tm tm{};
  tm.tm_year = w.year - 1900;
  tm.tm_mon = w.month - 1;
  tm.tm_mday = w.day;
  tm.tm_hour = w.hour;
  tm.tm_min = w.minute;
  tm.tm_sec = w.second;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm)) * 1000 + w.millis;
}

TEST(NextValidTimestamp, PassedTimesMoveToTheirNextOccurrence) {
  struct Case {
    const char *what;
    Wall timer, now;
    Wall expected; // the timer itself when unchanged
  };
  const Case cases[] = {
      {"ten minutes ahead: unchanged",
       {2024, 3, 14, 9, 10, 0, 0},
       {2024, 3, 14, 9, 0, 0, 0},
       {2024, 3, 14, 9, 10, 0, 0}},
      {"exactly now: unchanged",
       {2024, 3, 14, 9, 0, 7, 250},
       {2024, 3, 14, 9, 0, 7, 250},
       {2024, 3, 14, 9, 0, 7, 250}},
      {"a week ahead: unchanged",
       {2024, 3, 21, 1, 0, 0, 0},
       {2024, 3, 14, 23, 0, 0, 0},
       {2024, 3, 21, 1, 0, 0, 0}},
      {"yesterday 08:30:15 at 07:00: today",
       {2024, 3, 13, 8, 30, 15, 0},
       {2024, 3, 14, 7, 0, 0, 0},
       {2024, 3, 14, 8, 30, 0, 0}},
      {"yesterday 08:30:15 at 09:00: tomorrow",
       {2024, 3, 13, 8, 30, 15, 0},
       {2024, 3, 14, 9, 0, 0, 0},
       {2024, 3, 15, 8, 30, 0, 0}},
      {"the same minute, seconds later: tomorrow",
       {2024, 3, 14, 8, 30, 45, 0},
       {2024, 3, 14, 8, 30, 50, 0},
       {2024, 3, 15, 8, 30, 0, 0}},
      {"one millisecond ago: tomorrow",
       {2024, 3, 14, 8, 30, 50, 0},
       {2024, 3, 14, 8, 30, 50, 1},
       {2024, 3, 15, 8, 30, 0, 0}},
      {"the same hour, a later minute: today",
       {2024, 3, 10, 8, 45, 0, 0},
       {2024, 3, 14, 8, 30, 0, 0},
       {2024, 3, 14, 8, 45, 0, 0}},
      {"tomorrow is next year",
       {2024, 12, 30, 22, 15, 59, 999},
       {2024, 12, 31, 23, 0, 0, 0},
       {2025, 1, 1, 22, 15, 0, 0}},
      {"tomorrow after 28 February of a leap year",
       {2024, 2, 28, 6, 0, 0, 0},
       {2024, 2, 28, 7, 0, 0, 0},
       {2024, 2, 29, 6, 0, 0, 0}},
      {"last minute of the day, just after midnight",
       {2024, 3, 7, 23, 59, 59, 999},
       {2024, 3, 14, 0, 0, 0, 0},
       {2024, 3, 14, 23, 59, 0, 0}},
  };
  for (const char *zone : {"UTC0", "<+0530>-5:30", "<-05>5", kCet}) {
    SCOPED_TRACE(zone);
    test::TimeZoneGuard guard(zone);
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(calculateNextValidTimestamp(millisOf(c.timer), millisOf(c.now)),
                millisOf(c.expected));
    }
  }
}

// 2024 in central Europe: summer time from 31 March 02:00 (to 03:00) to 27 October 03:00 (back
// to 02:00). Expected instants in UTC epoch milliseconds.
TEST(NextValidTimestamp, TomorrowIsTheNextCalendarDayAcrossAnOffsetChange) {
  struct Case {
    const char *what;
    std::int64_t timer, now, expected;
  };
  const Case cases[] = {
      // 29 March 08:30:15 CET, now 30 March 09:00 CET: 31 March 08:30 CEST is 06:30 UTC, an
      // hour less than 24 hours after 08:30 CET.
      {"into summer time", 1'711'697'415'000, 1'711'785'600'000, 1'711'866'600'000},
      // 25 October 08:30 CEST, now 26 October 09:00 CEST: 27 October 08:30 CET is 07:30 UTC.
      {"into winter time", 1'729'837'800'000, 1'729'926'000'000, 1'730'014'200'000},
      // 29 March 02:30 CET, now 30 March 03:00 CET: 31 March 02:30 does not exist and is sent
      // as 03:30 CEST, 01:30 UTC.
      {"into the gap", 1'711'675'800'000, 1'711'764'000'000, 1'711'848'600'000},
      // 25 October 02:30 CEST, now 26 October 03:00 CEST: 27 October 02:30 occurs twice, the
      // first pass (CEST, 00:30 UTC) is taken.
      {"into the overlap", 1'729'816'200'000, 1'729'904'400'000, 1'729'989'000'000},
      // 26 October 02:40 CEST, now 27 October 02:10 in the second pass (CET, 01:10 UTC): today
      // 02:40 in the first pass (00:40 UTC) has gone by, so the second pass (01:40 UTC).
      {"inside the overlap", 1'729'903'200'000, 1'729'991'400'000, 1'729'993'200'000},
      // The ends of the range, in whole hours of offset, so the minutes are those of UTC. The
      // earliest instant is 16:47:04.192 UTC; a millisecond later the minute has come, so the
      // next day at 16:47:00.
      {"the earliest instant, passed", kEarliest, kEarliest + 1, kEarliest + 86'395'808},
      // Its second ends 807 ms later.
      {"the last millisecond of the earliest second, ahead", kEarliest + 807, kEarliest,
       kEarliest + 807},
      // Now is the latest instant (07:12:55.807 UTC): 08:30 today or tomorrow lies beyond it,
      // so there is no later time to move to.
      {"passed at the latest instant", 1'711'697'415'000, kLatest, 1'711'697'415'000},
      {"the latest instant, ahead", kLatest, 1'711'785'600'000, kLatest},
      // 1 January 1970 00:59:59.999 CET, now 01:00 CET: 2 January 00:59 CET.
      {"a millisecond before 1970, passed", -1, 0, 86'340'000},
  };
  test::TimeZoneGuard guard(kCet);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(calculateNextValidTimestamp(c.timer, c.now), c.expected);
  }
}

// With a fixed offset the next occurrence of a time of day is the same instant in every zone;
// across a change of offset it is not, so the zone in force at the call decides.
TEST(NextValidTimestamp, ReadsTheZoneInForceAtTheCall) {
  // 29 March 07:30:15 UTC; now 30 March 08:00 UTC.
  const std::int64_t timer = 1'711'697'415'000;
  const std::int64_t now = 1'711'785'600'000;
  test::TimeZoneGuard guard("UTC0");
  EXPECT_EQ(calculateNextValidTimestamp(timer, now), 1'711'870'200'000); // 31 March 07:30 UTC
  test::TimeZoneGuard::set(kCet);
  EXPECT_EQ(calculateNextValidTimestamp(timer, now), 1'711'866'600'000); // 08:30 CEST
  test::TimeZoneGuard::set("<+0530>-5:30");
  EXPECT_EQ(calculateNextValidTimestamp(timer, now), 1'711'870'200'000);
}

TEST(NextValidTimestamp, UsesTheSystemClock) {
  test::TimeZoneGuard guard(kCet);
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::int64_t ahead = now + 10 * 60 * 1000;
  EXPECT_EQ(calculateNextValidTimestamp(ahead), ahead);
  const std::int64_t moved = calculateNextValidTimestamp(now - 3 * 86'400'000LL);
  EXPECT_GT(moved, now);
  EXPECT_LE(moved, now + 25 * 3'600'000LL);
  EXPECT_EQ(moved % 60'000, 0);
}

} // namespace
} // namespace vaxo

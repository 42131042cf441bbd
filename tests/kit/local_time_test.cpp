/*
 * Checks the conversions between epoch seconds and calendar fields, in local time and in UTC, and
 * the way back from a local time to its instants. The zone comes from the TZ environment variable,
 * which is state shared by the whole process, so each zone-dependent test sets it through a
 * TimeZoneGuard first. A local call looks the zone up anew unless a ZoneReading is alive, which
 * holds the zone it found.
 */
#include "kit/local_time.hpp"

#include "support/time_zone_guard.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vaxo {
namespace {

// 2023-11-14T22:13:20Z, a Tuesday.
constexpr std::int64_t kNovember = 1'700'000'000;
// 2023-07-22T04:26:40Z, a Saturday, in European summer time.
constexpr std::int64_t kJuly = 1'690'000'000;

// POSIX zone strings count hours west of UTC, so "<+08>-8" lies east and has an offset of +8 *
// 3600. For "<+0530>-5:30", 22:13:20 plus 5:30 is 03:43:20 on the next day, so day and weekday
// move too. The zone rules are written out in the strings, so no zone database is needed. Instant
// -1 covers times before 1970.
TEST(LocalTime, FieldsAndOffsetAcrossZones) {
  struct Case {
    const char *zone;
    std::int64_t instant;
    detail::CalendarTime expected;
  };
  const Case cases[] = {
      {"UTC0", kNovember, {2023, 11, 14, 22, 13, 20, 2, 0}},
      {"<-05>5", kNovember, {2023, 11, 14, 17, 13, 20, 2, -5 * 3600}},
      {"<+08>-8", kNovember, {2023, 11, 15, 6, 13, 20, 3, 8 * 3600}},
      {"<+0530>-5:30", kNovember, {2023, 11, 15, 3, 43, 20, 3, 5 * 3600 + 1800}},
      {"<-0330>3:30", kNovember, {2023, 11, 14, 18, 43, 20, 2, -(3 * 3600 + 1800)}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kNovember, {2023, 11, 14, 23, 13, 20, 2, 3600}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", kJuly, {2023, 7, 22, 6, 26, 40, 6, 7200}},
      {"UTC0", -1, {1969, 12, 31, 23, 59, 59, 3, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " @ " + std::to_string(c.instant));
    test::TimeZoneGuard zone(c.zone);
    const auto got = detail::LocalTime::localAt(c.instant);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->year, c.expected.year);
    EXPECT_EQ(got->month, c.expected.month);
    EXPECT_EQ(got->day, c.expected.day);
    EXPECT_EQ(got->hour, c.expected.hour);
    EXPECT_EQ(got->minute, c.expected.minute);
    EXPECT_EQ(got->second, c.expected.second);
    EXPECT_EQ(got->weekday, c.expected.weekday);
    EXPECT_EQ(got->utcOffsetSeconds, c.expected.utcOffsetSeconds);
  }
}

TEST(LocalTime, ZoneIsLookedUpAnewOnEveryCall) {
  test::TimeZoneGuard zone("UTC0");
  EXPECT_EQ(detail::LocalTime::localAt(kNovember)->hour, 22);
  // Only the environment changes: the helper itself must notice.
  setenv("TZ", "<+08>-8", 1);
  EXPECT_EQ(detail::LocalTime::localAt(kNovember)->hour, 6);
  EXPECT_EQ(detail::LocalTime::localAt(kNovember)->utcOffsetSeconds, 8 * 3600);
}

// One reading serves a whole piece of work, nested ones included; the next call after it reads
// the zone anew.
TEST(LocalTime, ZoneReadingHoldsOneZoneUntilItEnds) {
  test::TimeZoneGuard zone("UTC0");
  {
    // Has to be created before TZ changes, since it is meant to hold UTC.
    const detail::LocalTime::ZoneReading reading;
    setenv("TZ", "<+08>-8", 1);
    EXPECT_EQ(detail::LocalTime::localAt(kNovember)->hour, 22);
    {
      // Created after the change, yet it must join the outer reading instead of taking up the new
      // zone.
      const detail::LocalTime::ZoneReading nested;
      EXPECT_EQ(detail::LocalTime::localAt(kNovember)->utcOffsetSeconds, 0);
    }
    // The end of the nested reading must not release the zone while the outer one is alive.
    EXPECT_EQ(detail::LocalTime::localAt(kNovember)->hour, 22);
  }
  EXPECT_EQ(detail::LocalTime::localAt(kNovember)->hour, 6);
}

TEST(LocalTime, UtcIgnoresTheZone) {
  // With this zone a mix-up would show in each field checked: local time would be day 15, hour 3,
  // weekday 3.
  test::TimeZoneGuard zone("<+0530>-5:30");
  const auto utc = detail::LocalTime::utcAt(kNovember);
  ASSERT_TRUE(utc.has_value());
  EXPECT_EQ(utc->day, 14);
  EXPECT_EQ(utc->hour, 22);
  EXPECT_EQ(utc->weekday, 2);
  EXPECT_EQ(utc->utcOffsetSeconds, 0);
}

// C++ division rounds towards zero, so -1 / 1000 would give 0 where the floor is -1. The smallest
// value leaves a remainder of -808, hence one less than its quotient; the largest needs no
// correction.
TEST(LocalTime, MillisecondsFloorToSeconds) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 0},
      {999, 0},
      {1000, 1},
      {-1, -1},
      {-999, -1},
      {-1000, -1},
      {-1001, -2},
      {kMax, kMax / 1000},
      {kMin, kMin / 1000 - 1},
  };
  for (const auto &[millis, seconds] : cases) {
    SCOPED_TRACE(millis);
    EXPECT_EQ(detail::LocalTime::epochSecondsOfMillis(millis), seconds);
  }
}

// 2024 in central Europe: summer time starts on 31 March at 02:00 (to 03:00) and ends on
// 27 October at 03:00 (back to 02:00).
TEST(LocalTime, InstantsOfALocalTime) {
  constexpr const char *kCet = "CET-1CEST,M3.5.0,M10.5.0/3";
  // The two instants differ only when the clock shows the local time twice. 02:30 on 27 October is
  // 00:30 UTC in summer time and 01:30 UTC in winter time, 3600 seconds apart.
  struct Case {
    const char *what;
    const char *zone;
    std::int32_t month, day, hour, minute;
    std::int64_t earlier, later;
  };
  // In the gap, 02:30 at the winter offset is 01:30 UTC, half an hour after the change, so it
  // lands later than the 03:00 of the next row. Days past the end roll over: 30 February 2024 is 1
  // March.
  const Case cases[] = {
      {"winter", kCet, 1, 15, 12, 0, 1'705'316'400, 1'705'316'400},
      {"summer", kCet, 7, 1, 12, 0, 1'719'828'000, 1'719'828'000},
      {"gap: 02:30 is read as winter time, 03:30 summer time", kCet, 3, 31, 2, 30, 1'711'848'600,
       1'711'848'600},
      {"just after the gap", kCet, 3, 31, 3, 0, 1'711'846'800, 1'711'846'800},
      {"overlap: summer pass, then winter pass", kCet, 10, 27, 2, 30, 1'729'989'000, 1'729'992'600},
      {"day past the month's end counts on", kCet, 2, 30, 12, 0, 1'709'290'800, 1'709'290'800},
      {"day past the year's end", "<+0530>-5:30", 12, 32, 0, 0, 1'735'669'800, 1'735'669'800},
      {"west of UTC", "<-05>5", 3, 31, 2, 30, 1'711'870'200, 1'711'870'200},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    test::TimeZoneGuard zone(c.zone);
    const auto got = detail::LocalTime::instantsOfLocal(2024, c.month, c.day, c.hour, c.minute, 0);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->earlier, c.earlier);
    EXPECT_EQ(got->later, c.later);
  }
}

// glibc's mktime resolves an overlap by the guess its previous call left behind; the helper
// must give the same answer whatever came before.
TEST(LocalTime, OverlapDoesNotDependOnEarlierCalls) {
  test::TimeZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // The earlier call falls in winter, then summer, then winter again, so a remembered offset of
  // either kind would show.
  for (const std::int32_t monthBefore : {1, 7, 1}) {
    SCOPED_TRACE(monthBefore);
    ASSERT_TRUE(detail::LocalTime::instantsOfLocal(2024, monthBefore, 1, 12, 0, 0));
    const auto got = detail::LocalTime::instantsOfLocal(2024, 10, 27, 2, 30, 0);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->earlier, 1'729'989'000);
    EXPECT_EQ(got->later, 1'729'992'600);
  }
}

// Months run from 1 to 12. Unlike a day past the month's end, a month outside that range is not
// carried over into another year.
TEST(LocalTime, InstantsOfAnImpossibleMonthAreNone) {
  test::TimeZoneGuard zone("UTC0");
  EXPECT_FALSE(detail::LocalTime::instantsOfLocal(2024, 0, 1, 0, 0, 0));
  EXPECT_FALSE(detail::LocalTime::instantsOfLocal(2024, 13, 1, 0, 0, 0));
}

} // namespace
} // namespace vaxo

// The weekday shift between the phone's zone and UTC that both timer generations share.
#include <vaxo/protocol/timer_para_v1.hpp>
#include <vaxo/protocol/timer_para_v2.hpp>

#include "kit/freeze.hpp"
#include "support/time_zone_guard.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vaxo {
namespace {

// These constants are in seconds, while posix is in milliseconds, so the tests add offsets first
// and multiply by 1000 last.
constexpr std::int64_t kMonday = 1'699'833'600; // 2023-11-13T00:00:00Z, a Monday
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// The raw value of a day is its bit position, which is the same layout that toULong gives back.
WeekMask maskOf(std::uint64_t bits) {
  WeekMask m;
  for (const auto day : values<WeekMaskIndex>()) {
    m.setWeekMaskBit(day, ((bits >> raw(day)) & 1) != 0);
  }
  return m;
}

constexpr std::uint64_t kSun = 1, kMon = 2, kTue = 4, kWed = 8, kSat = 64;

TEST(TimerWeekShift, DaysMoveToTheUtcDayOfTheTimersTime) {
  struct Case {
    const char *what;
    // In this POSIX form the offset is what must be added to local time to reach UTC, so its sign
    // is the reverse of the usual one: <-05>5 is UTC-5.
    const char *zone;
    std::int64_t posixMillis;
    std::uint64_t userDays;
    std::uint64_t utcDays;
  };
  // The chosen days all move by the difference between the UTC weekday and the local one at the
  // timer's time. Saturday 20:00 at UTC-5 is Sunday 01:00 UTC, a shift of +1: Monday becomes
  // Tuesday and Saturday wraps round to Sunday, so 2 + 64 turns into 4 + 1.
  const Case cases[] = {
      {"UTC: never moves", "UTC0", (kMonday + kDay - 60) * 1000, kMon | kSat, kMon | kSat},
      {"UTC-5, Mon 18:59 is Mon 23:59 UTC", "<-05>5", (kMonday + kDay - 60) * 1000, kMon, kMon},
      {"UTC-5, Mon 19:30 is Tue 00:30 UTC", "<-05>5", (kMonday + kDay + 1800) * 1000, kMon, kTue},
      {"UTC-5, Sat 20:00 is Sun 01:00 UTC", "<-05>5", (kMonday + 6 * kDay + kHour) * 1000,
       kMon | kSat, kTue | kSun},
      {"UTC+8, Mon 07:00 is Sun 23:00 UTC", "<+08>-8", (kMonday - kHour) * 1000, kSun | kMon,
       kSat | kSun},
      {"UTC+8, Mon 08:00 is Mon 00:00 UTC", "<+08>-8", kMonday * 1000, kSun | kMon, kSun | kMon},
      {"UTC+5:30, Mon 05:15 is Sun 23:45 UTC", "<+0530>-5:30", (kMonday - 900) * 1000, kMon, kSun},
      {"UTC+5:30, Mon 05:30 is Mon 00:00 UTC", "<+0530>-5:30", kMonday * 1000, kMon, kMon},
      {"UTC-3:30, Mon 20:45 is Tue 00:15 UTC", "<-0330>3:30", (kMonday + kDay + 900) * 1000, kMon,
       kTue},
      {"CEST, Mon 01:30 is Sun 23:30 UTC", "CET-1CEST,M3.5.0,M10.5.0/3", 1'689'550'200'000, kMon,
       kSun},
      {"CET, Mon 01:30 is Mon 00:30 UTC", "CET-1CEST,M3.5.0,M10.5.0/3", (kMonday + 1800) * 1000,
       kMon, kMon},
      {"UTC+14, Mon 13:00 is Sun 23:00 UTC", "<+14>-14", (kMonday - kHour) * 1000, kMon, kSun},
      {"UTC-12, Sun 12:00 is Mon 00:00 UTC", "<-12>12", kMonday * 1000, kSun, kMon},
      // 1969-12-31T23:59:59.999 local is 22:59:59.999 UTC, both on Wednesday; truncating the
      // milliseconds towards zero would put the local time on Thursday.
      {"UTC+1, before 1970", "<+01>-1", -3'600'001, kWed, kWed},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The zone must be in place before the calls below, as both the setter and the user view work
    // from it.
    test::TimeZoneGuard zone(c.zone);
    TimerParaV1::TimerBasePara base;
    // The time has to be set before the days, because the setter takes the shift from posix at
    // that moment and stores only the shifted days.
    base.posix = c.posixMillis;
    const WeekMask user = maskOf(c.userDays);
    base.setWeekMaskForUTC0(user);
    EXPECT_EQ(base.getWeekMaskForUTC0().toULong(), c.utcDays);
    EXPECT_EQ(user.toULong(), c.userDays) << "the argument must not change";
    EXPECT_EQ(base.getWeekMaskForUserTimeZone().toULong(), c.userDays);
  }
}

TEST(TimerWeekShift, BothDirectionsAreInversesForEveryMask) {
  const char *zones[] = {"UTC0",     "<-05>5", "<+0530>-5:30", "CET-1CEST,M3.5.0,M10.5.0/3",
                         "<+14>-14", "<-12>12"};
  // One date is in winter and one in summer, so the CET zone is tried at both one and two hours
  // ahead of UTC.
  const std::int64_t dayStarts[] = {kMonday, 1'689'465'600 /* 2023-07-16T00:00Z */};
  for (const char *name : zones) {
    test::TimeZoneGuard zone(name);
    for (const std::int64_t dayStart : dayStarts) {
      // 48 half-hour steps cover a full UTC day, so the local change of day is met from both sides
      // in each zone that has one inside it, such as 18:30 UTC for UTC+5:30.
      for (std::int64_t step = 0; step < 48; ++step) {
        const std::int64_t posix = (dayStart + step * 1800 + 7) * 1000 + 123;
        for (std::uint64_t bits = 0; bits < 128; ++bits) {
          TimerParaV1::TimerBasePara base;
          base.posix = posix;
          base.setWeekMaskForUTC0(maskOf(bits));
          const auto utc = base.getWeekMaskForUTC0().toULong();
          ASSERT_EQ(base.getWeekMaskForUserTimeZone().toULong(), bits)
              << name << " posix " << posix << " utc " << utc;
          // And from the gateway's side: UTC days shown and picked again stay the same.
          TimerParaV1::TimerBasePara reported;
          reported.posix = posix;
          // This copies the days into the UTC mask as they are; only the next line applies shifts,
          // first to local days and then back.
          reported.getWeekMaskForUTC0().initialFromWeekMask(maskOf(bits));
          reported.setWeekMaskForUTC0(reported.getWeekMaskForUserTimeZone());
          ASSERT_EQ(reported.getWeekMaskForUTC0().toULong(), bits) << name << " posix " << posix;
        }
      }
    }
  }
}

TEST(TimerWeekShift, UserViewIsWorkedOutAfreshOnEveryCall) {
  test::TimeZoneGuard zone("<+08>-8");
  TimerParaV1::TimerBasePara base;
  base.posix = (kMonday - kHour) * 1000; // Monday 07:00 local, Sunday 23:00 UTC
  base.setWeekMaskForUTC0(maskOf(kMon));
  EXPECT_EQ(base.getWeekMaskForUserTimeZone().toULong(), kMon);

  // A second call replaces the stored days and does not shift the earlier ones again. Local
  // Saturday is Friday in UTC at this hour.
  base.setWeekMaskForUTC0(maskOf(kSat));
  EXPECT_EQ(base.getWeekMaskForUTC0().toULong(), 32u); // Friday in UTC
  EXPECT_EQ(base.getWeekMaskForUserTimeZone().toULong(), kSat);

  // Only the UTC days are stored, so a new time changes the user view without any call to the
  // setter: Friday now shows as Friday, where the old time showed Saturday.
  base.posix = kMonday * 1000; // Monday 08:00 local, the same day in UTC
  EXPECT_EQ(base.getWeekMaskForUserTimeZone().toULong(), 32u);

  // The zone is looked up at the call as well. The time returns to the one that showed Saturday,
  // but in UTC there is no shift and Friday stays.
  test::TimeZoneGuard::set("UTC0");
  base.posix = (kMonday - kHour) * 1000;
  EXPECT_EQ(base.getWeekMaskForUserTimeZone().toULong(), 32u);
}

template <class P>
concept CanChangeDays = requires(P p, const WeekMask &m) {
  p->timerBasePara.setWeekMaskForUTC0(m);
};
template <class P>
concept CanChangeUtcMaskInPlace = requires(P p) {
  // The accessor must give no writable mask through a const record, or days could be changed in a
  // frozen one.
  p->timerBasePara.getWeekMaskForUTC0().setWeekMaskBit(WeekMaskIndex::Monday, true);
};
template <class P>
concept CanReadIntoRecord = requires(P p) {
  p->initialFromRaw("0,0,,0,1A,,");
};
template <class P>
concept CanReadListIntoRecord = requires(P p) {
  p->initialFromRawList({});
};
template <class P>
concept CanAddToMask = requires(P p) {
  p->actionMask.push_back(true);
};

// The checks on plain pointers show that these concepts can hold. Without them a misspelt member
// would make the negated checks below pass.
static_assert(CanChangeDays<TimerParaV1 *> && CanChangeUtcMaskInPlace<TimerParaV1 *> &&
              CanReadIntoRecord<TimerParaV1 *> && CanAddToMask<TimerParaV1 *>);
static_assert(!CanChangeDays<std::shared_ptr<const TimerParaV1>>);
static_assert(!CanChangeUtcMaskInPlace<std::shared_ptr<const TimerParaV1>>);
static_assert(!CanReadIntoRecord<std::shared_ptr<const TimerParaV1>>);
static_assert(!CanAddToMask<std::shared_ptr<const TimerParaV1>>);
static_assert(CanReadListIntoRecord<TimerParaV2 *>);
static_assert(!CanChangeDays<std::shared_ptr<const TimerParaV2>>);
static_assert(!CanReadListIntoRecord<std::shared_ptr<const TimerParaV2>>);

TEST(TimerWeekShift, FrozenRecordGivesTheUserViewOnEveryCall) {
  test::TimeZoneGuard zone("<-05>5");
  TimerParaV1 timer;
  timer.timerBasePara.posix = (kMonday + kDay + 1800) * 1000;
  timer.timerBasePara.setWeekMaskForUTC0(maskOf(kMon | kSat));
  const auto frozen = freeze(std::move(timer));
  // The view is read through a const record, and the second call must match the first, so working
  // it out may not shift the stored days. Monday and Saturday are stored as Tuesday and Sunday
  // here, because 19:30 at UTC-5 is already the next day in UTC.
  const WeekMask first = frozen->timerBasePara.getWeekMaskForUserTimeZone();
  const WeekMask second = frozen->timerBasePara.getWeekMaskForUserTimeZone();
  EXPECT_EQ(first.toULong(), kMon | kSat);
  EXPECT_EQ(second.toULong(), kMon | kSat);
  EXPECT_NE(&first, &second);
}

} // namespace
} // namespace vaxo

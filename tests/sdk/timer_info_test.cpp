/*
 * Checks how the timer part of a message turns into result objects. The tests fill the content
 * structures by hand, build a TimerInfo, TimerV1Para or TimerV2Para from them and compare the
 * lists that come out. Bit masks become index lists or index and state pairs, an absent list stays
 * absent while an empty one stays present, and weekday bits move with the time zone. That last
 * conversion happens while the result is built, so the zone has to be set first.
 */
#include <vaxo/sdk/timer_info.hpp>

#include "support/record_forms.hpp"
#include "support/test_data.hpp"
#include "support/time_zone_guard.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vaxo {
namespace {

using test::boolsAt;

constexpr std::int64_t kTuesdayLate = 1'700'000'000'000;  // 2023-11-14T22:13:20Z
constexpr std::int64_t kTuesdayEarly = 1'699'927'200'000; // 2023-11-14T02:00:00Z
// One bit per weekday with Sunday lowest, so kTue | kSat is 4 + 64 = 68.
constexpr std::uint64_t kSun = 1, kMon = 2, kTue = 4, kWed = 8, kFri = 32, kSat = 64;

// Writes every weekday, set or clear, so nothing held in the mask before survives. The raw value
// of a day is its bit position: bits = 68 sets the days with raws 2 and 6 and clears the others.
void setDays(WeekMask &mask, std::uint64_t bits) {
  for (const auto day : values<WeekMaskIndex>()) {
    mask.setWeekMaskBit(day, ((bits >> raw(day)) & 1) != 0);
  }
}

TEST(TimerV1ApplianceAction, ComparesHashesAndPrintsByValue) {
  const TimerV1ApplianceAction a{2, true};
  EXPECT_EQ(a, (TimerV1ApplianceAction{2, true}));
  EXPECT_FALSE(a == (TimerV1ApplianceAction{2, false}));
  // Pinned to an exact number, so a change in how the two fields are combined fails here even if
  // equal values still hash alike.
  EXPECT_EQ(std::hash<TimerV1ApplianceAction>{}(a), 63u);
  test::expectRecordForms(a, "TimerV1ApplianceAction(applianceIndex=2, action=true)");
}

TEST(TimerInfo, AnEmptyPartGivesNoLists) {
  const TimerInfo info(ProtocolContent::TimerContent{});
  EXPECT_FALSE(info.installedTimerIndexList);
  EXPECT_FALSE(info.timerV1ParaList);
  EXPECT_FALSE(info.timerV2ParaList);
}

TEST(TimerInfo, ListsFollowTheContent) {
  ProtocolContent::TimerContent content;
  content.timerInstalled = boolsAt(4, {0, 2});
  content.timerParaV1List.emplace();
  // The timer indexes 5 and 3 run against the positions 0 and 1, so a result that sorted the
  // entries or numbered them by position would fail.
  content.timerParaV2List.emplace(2);
  (*content.timerParaV2List)[0].timerBasePara.timerIndex = 5;
  (*content.timerParaV2List)[1].timerBasePara.timerIndex = 3;
  const TimerInfo info(content);
  EXPECT_EQ(info.installedTimerIndexList, (std::vector<std::int32_t>{0, 2}));
  ASSERT_TRUE(info.timerV1ParaList);
  EXPECT_TRUE(info.timerV1ParaList->empty());
  ASSERT_TRUE(info.timerV2ParaList);
  ASSERT_EQ(info.timerV2ParaList->size(), 2u);
  EXPECT_EQ((*info.timerV2ParaList)[0].timerIndex, 5);
  EXPECT_EQ((*info.timerV2ParaList)[1].timerIndex, 3);

  // A present but empty mask gives a present, empty list. The comparison tells this from an absent
  // list, because a disengaged optional never equals a vector.
  content.timerInstalled.emplace();
  EXPECT_EQ(TimerInfo(content).installedTimerIndexList, std::vector<std::int32_t>{});
}

// The relay mask selects the appliances and the action mask says on or off for each. A selected
// position past the end of the action mask is left out, not reported as off: relays 0 and 5 with
// four action entries give only appliance 0. Action bits without their relay bit are ignored.
TEST(TimerV1Para, ActionsForTheSwitchedAppliancesThatHaveOne) {
  struct Case {
    const char *what;
    std::vector<bool> rlyMask;
    std::vector<bool> actionMask;
    std::vector<TimerV1ApplianceAction> expected;
  };
  const Case cases[] = {
      {"one switched appliance", boolsAt(4, {2}), boolsAt(4, {0, 1, 2, 3}), {{2, true}}},
      {"appliance 5 has no action entry", boolsAt(8, {0, 5}), boolsAt(4, {0}), {{0, true}}},
      {"switched off", boolsAt(4, {1, 3}), boolsAt(4, {3}), {{1, false}, {3, true}}},
      {"nothing switched", boolsAt(4, {}), boolsAt(4, {0, 1, 2, 3}), {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TimerParaV1 p;
    p.rlyMask = c.rlyMask;
    p.actionMask = c.actionMask;
    EXPECT_EQ(TimerV1Para(p).applianceActionList, c.expected);
  }
}

// Set bits of userActionMask become action indexes, and 33 shows that positions past 32 bits are
// kept. A condition needs a trigger bit and a status entry at the same position: triggers 0 and 2
// with a single status give only {0, true}.
TEST(TimerV2Para, ActionsAndConditions) {
  TimerParaV2 p;
  p.userActionMask = boolsAt(40, {1, 33});
  p.triggerMask = {true, false, true};
  p.triggerStatus = {true};
  const TimerV2Para timer(p);
  EXPECT_EQ(timer.bindActionIndexList, (std::vector<std::int32_t>{1, 33}));
  EXPECT_EQ(timer.bindDetectableApplianceStatusList,
            (std::vector<DetectableApplianceStatus>{{0, true}}));

  // Now every position has a status entry, so a clear status is reported as false instead of
  // dropping the condition. Position 2 has no trigger bit and stays out.
  p.triggerMask = boolsAt(4, {0, 1, 3});
  p.triggerStatus = boolsAt(4, {1});
  EXPECT_EQ(TimerV2Para(p).bindDetectableApplianceStatusList,
            (std::vector<DetectableApplianceStatus>{{0, false}, {1, true}, {3, false}}));
}

// The header fields of both generations, and the weekdays moved from UTC into the zone current
// when the result is built. `enable` differs from every action, so a mix-up shows.
TEST(TimerResults, HeaderAndWeekdaysInTheCurrentZone) {
  struct Case {
    const char *zone;
    std::int64_t posix;
    std::uint64_t userDays;
  };
  // The days move by the difference between the local and the UTC weekday of posix. One day
  // forward turns 68 into kWed | kSun = 9, with Saturday wrapping round to the lowest bit; one day
  // back gives kMon | kFri = 34.
  const std::uint64_t utcDays = kTue | kSat;
  // A POSIX zone string gives the hours to add to local time to reach UTC, so its sign looks
  // reversed: "<+08>-8" is eight hours ahead of UTC.
  const Case cases[] = {
      {"UTC0", kTuesdayLate, kTue | kSat},
      {"<+08>-8", kTuesdayLate, kWed | kSun},  // Tue 22:13 UTC is Wed 06:13
      {"<+08>-8", kTuesdayEarly, kTue | kSat}, // Tue 02:00 UTC is Tue 10:00
      {"<-05>5", kTuesdayEarly, kMon | kFri},  // Tue 02:00 UTC is Mon 21:00
      {"<-05>5", kTuesdayLate, kTue | kSat},   // Tue 22:13 UTC is Tue 17:13
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.posix));
    test::TimeZoneGuard zone(c.zone);
    ProtocolContent::TimerContent parts;
    auto &v1 = parts.timerParaV1List.emplace(1).front();
    v1.timerBasePara.timerIndex = 7;
    v1.timerBasePara.posix = c.posix;
    v1.timerBasePara.enable = false;
    v1.timerBasePara.devType = DeviceTypeSet::SonSW_2D;
    setDays(v1.timerBasePara.getWeekMaskForUTC0(), utcDays);
    v1.rlyMask = {true};
    v1.actionMask = {true};
    auto &v2 = parts.timerParaV2List.emplace(1).front();
    // Copies the whole header, UTC weekdays included, so the first timer's header must be complete
    // by now, and the index and enable that differ are set afterwards.
    v2.timerBasePara = v1.timerBasePara;
    v2.timerBasePara.timerIndex = 8;
    v2.timerBasePara.enable = true;
    v2.triggerMask = {true};
    v2.triggerStatus = {false};
    // As the receive path does: the results are built from a frozen content.
    const auto content = [&] {
      ProtocolContent c;
      c.timerContent = std::move(parts);
      return std::move(c).freezeSelf();
    }();

    const TimerInfo info(*content->timerContent);
    const auto &r1 = info.timerV1ParaList->front();
    EXPECT_EQ(r1.timerIndex, 7);
    EXPECT_EQ(r1.posix, c.posix);
    EXPECT_FALSE(r1.enable);
    EXPECT_EQ(r1.devType, DeviceTypeSet::SonSW_2D);
    EXPECT_EQ(r1.weekMaskForUserTimeZone.toULong(), c.userDays);
    EXPECT_EQ(r1.applianceActionList, (std::vector<TimerV1ApplianceAction>{{0, true}}));
    const auto &r2 = info.timerV2ParaList->front();
    EXPECT_EQ(r2.timerIndex, 8);
    EXPECT_EQ(r2.posix, c.posix);
    EXPECT_TRUE(r2.enable);
    EXPECT_EQ(r2.weekMaskForUserTimeZone.toULong(), c.userDays);
    EXPECT_EQ(r2.bindDetectableApplianceStatusList,
              (std::vector<DetectableApplianceStatus>{{0, false}}));
    // The content keeps its UTC days.
    EXPECT_EQ(content->timerContent->timerParaV1List->front()
                  .timerBasePara.getWeekMaskForUTC0()
                  .toULong(),
              utcDays);
  }
}

} // namespace
} // namespace vaxo

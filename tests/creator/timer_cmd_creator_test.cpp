/*
 * Checks the timer commands of both generations. Version 1 timers travel as one comma-separated
 * text with hex fields, version 2 timers as an array of eight numbers; deleting sends just the
 * index. The user's weekdays are local while the sent ones are UTC days, so the result depends on
 * the process time zone, and the tests that compare days set the zone first. The helpers at the
 * top take a framed command apart into fields or numbers, which the tests then compare by
 * position.
 */
#include <vaxo/creator/timer_cmd_creator.hpp>

#include "support/command_text.hpp"
#include "support/record_forms.hpp"
#include "support/time_zone_guard.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace vaxo {
namespace {

using T = TimerCmdCreator;
using V = ProtocolVersion;
using D = WeekMaskIndex;
constexpr auto kFirm = FactoryID::TAVORA_NEUTRAL;
constexpr const char *kSn = "GW-0001";

// 2023-11-14 22:13:20 UTC, a Tuesday; 18BCFE56800 in hex.
constexpr std::int64_t kTuesdayEvening = 1'700'000'000'000;

// In these POSIX zone texts the sign after the name counts westward, so "<+08>-8" is eight hours
// ahead of UTC and "<-05>5" is five hours behind.
constexpr const char *kUtc = "UTC0";
constexpr const char *kPlus8 = "<+08>-8";
constexpr const char *kMinus5 = "<-05>5";
constexpr const char *kPlus0530 = "<+0530>-5:30";

// Sunday is bit 0 and Saturday bit 6 in the sent mask, so Monday and Friday give 2 + 32 = 34, or
// 22 in hex. An empty list gives the mask of a one-shot timer.
WeekMask days(std::initializer_list<D> list) {
  WeekMask mask;
  for (const D day : list) {
    mask.setWeekMaskBit(day, true);
  }
  return mask;
}

WeekMask weekdays() { return days({D::Monday, D::Tuesday, D::Wednesday, D::Thursday, D::Friday}); }

// Works for versions whose frame body is the command itself; the tests here pass V1. In a version
// 2 body the timer fields would be hidden in the envelope.
boost::json::object plainCommand(const std::string &framed) {
  return boost::json::parse(test::frameBody(framed)).as_object();
}

// The fields of the one version-1 timer text of a command.
std::vector<std::string> timerFields(const std::string &framed) {
  // The object needs a name: the reference taken on the next line points into it and would dangle
  // if the parsed result were a temporary.
  const boost::json::object command = plainCommand(framed);
  const auto &timer = command.at("timer").as_array();
  EXPECT_EQ(timer.size(), 1u);
  const std::string text(timer.at(0).as_string());
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t comma = text.find(','); comma != std::string::npos;
       comma = text.find(',', from)) {
    fields.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  // The text after the last comma is a field too, even when empty, so a timer text that ends in
  // two commas still yields its seven fields.
  fields.push_back(text.substr(from));
  return fields;
}

// Reads the eight numbers of a version 2 timer, in the order index, enable, time in milliseconds,
// weekdays, actions 0 to 31, actions from 32 on, trigger status and trigger mask.
std::vector<std::int64_t> timerNumbers(const std::string &framed) {
  std::vector<std::int64_t> numbers;
  // Kept in a variable because the loop below runs over an array inside it; a temporary could be
  // destroyed before the first pass.
  const boost::json::object command = plainCommand(framed);
  for (const auto &number : command.at("timerPara").as_array()) {
    EXPECT_TRUE(number.is_int64()) << number;
    numbers.push_back(number.as_int64());
  }
  return numbers;
}

// The entry must be less than the size, or at() throws and the test fails instead of writing past
// the end.
std::vector<bool> onlyEntry(std::size_t size, std::size_t entry) {
  std::vector<bool> list(size, false);
  list.at(entry) = true;
  return list;
}

std::vector<bool> entriesAt(std::size_t size, std::initializer_list<std::size_t> entries) {
  std::vector<bool> list(size, false);
  for (const std::size_t entry : entries) {
    list.at(entry) = true;
  }
  return list;
}

const test::GoldenCommand kGolden[] = {
    {"query", [](V v) { return T::getTimerV1(kSn, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"get","field":["timer"]})"},
    {"add: appliance 1 on, Monday and Friday, not yet armed",
     [](V v) {
       // The fields are index, time in hex milliseconds, weekdays, enable, type code, action and
       // appliance mask. A new timer has index 0, and appliance 1 is bit 1, so both the action and
       // the mask are 2.
       return T::addTimerV1(kSn, DeviceTypeSet::SonBoxSW_3D, 1, true, false, kTuesdayEvening,
                            days({D::Monday, D::Friday}), kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"addTimer",)"
     R"("timer":["0,18BCFE56800,22,0,1A,2,2"]})"},
    {"modify timer 10: appliance 5 off, one-shot, armed",
     [](V v) {
       // Index 10 is written as A, and the empty week mask leaves an empty field between its
       // commas. Appliance 5 is bit 5, or 20 in hex; switching it off gives the action 0 under the
       // same mask.
       return T::modifyTimerV1(kSn, 10, DeviceTypeSet::MomSon, 5, false, true, kTuesdayEvening,
                               WeekMask(), FactoryID::QEX, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":342550,"cmd":"modifyTimer",)"
     R"("timer":["A,18BCFE56800,,1,1,0,20"]})"},
    {"modify: a type without a code leaves its field out",
     [](V v) {
       // The type's comma goes with it, so this text has six fields and the action and mask each
       // stand one place earlier than usual.
       return T::modifyTimerV1(kSn, 3, DeviceTypeSet::Unknown, 0, true, true, kTuesdayEvening,
                               weekdays(), kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"modifyTimer",)"
     R"("timer":["3,18BCFE56800,3E,1,1,1"]})"},
    {"add: a negative appliance index names no appliance",
     [](V v) {
       // Here the action and mask fields are empty but their commas stay, unlike the missing type
       // above, so the text still has seven fields. The wish to switch on is lost, as there is no
       // bit to carry it.
       return T::addTimerV1(kSn, DeviceTypeSet::MomSon, -1, true, true, kTuesdayEvening, WeekMask(),
                            kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"addTimer",)"
     R"("timer":["0,18BCFE56800,,1,1,,"]})"},
    {"delete timer 3: modifyTimer with the bare index",
     [](V v) { return T::deleteTimerV1(kSn, 3, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"modifyTimer","timer":[3]})"},
    {"add version 2: actions 0 and 33, trigger 1 wanted off, trigger 2 on",
     [](V v) {
       // Action 0 is bit 0 of the first action number and action 33 is bit 33 - 32 = 1 of the
       // second, which gives 1 and 2. Status 4 and mask 6 name triggers 1 and 2 and want only the
       // latter on. The weekdays are the same mask as in version 1, but in decimal: 34.
       std::vector<bool> actions(34, false);
       actions[0] = actions[33] = true;
       return T::addTimerV2(kSn, actions, {false, false, true}, {false, true, true}, true,
                            kTuesdayEvening, days({D::Monday, D::Friday}), kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"addTimer2",)"
     R"("timerPara":[0,1,1700000000000,34,1,2,4,6]})"},
    {"modify version 2: a negative index as it is",
     [](V v) {
       return T::modifyTimerV2(kSn, -2, {}, {}, {}, false, kTuesdayEvening, weekdays(), kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"modifyTimer2",)"
     R"("timerPara":[-2,0,1700000000000,62,0,0,0,0]})"},
    {"delete version 2", [](V v) { return T::delTimerV2(kSn, 3, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"delTimer2","timerPara":[3]})"},
};

TEST(TimerCmdCreator, GoldenCommandsInEveryVersion) {
  // The expected weekdays hold only where the local day is the UTC day. At +08 this time is
  // already Wednesday, and Monday and Friday would be sent as Sunday and Thursday.
  const test::TimeZoneGuard zone(kUtc);
  test::expectGoldenInEveryVersion(kGolden);
}

// Two Booleans side by side: each must reach its own field, in every combination.
TEST(TimerCmdCreator, V1ActionAndEnableAreSeparateFields) {
  const test::TimeZoneGuard zone(kUtc);
  struct Case {
    bool action;
    bool enable;
    const char *enableField;
    const char *actionField;
  };
  // Appliance 3 is bit 3, so switching it on gives 8 and switching it off gives 0. The mask,
  // checked below, stays 8 in both cases, as it names the appliance and not the wish.
  const Case cases[] = {
      {true, false, "0", "8"},
      {false, true, "1", "0"},
      {true, true, "1", "8"},
      {false, false, "0", "0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << ", enable " << c.enable);
    const auto fields =
        timerFields(T::addTimerV1(kSn, DeviceTypeSet::SonSW_2D, 3, c.action, c.enable,
                                  kTuesdayEvening, weekdays(), kFirm, V::V1));
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[3], c.enableField);
    EXPECT_EQ(fields[5], c.actionField);
    EXPECT_EQ(fields[6], "8");
  }
}

// The user's days move to the UTC day on which the timer's time falls. Both generations take
// the move from the timer records, so both must agree, in whole-hour and half-hour zones, on
// either side of local midnight, and before 1970.
TEST(TimerCmdCreator, WeekdaysMoveToTheUtcDayOfTheTimersTime) {
  struct Case {
    const char *what;
    const char *zone;
    std::int64_t timestamp;
    WeekMask userDays;
    const char *utcDayField;
    std::int64_t utcDays;
    const char *timeField;
  };
  // At +08, Monday 07:30 is Sunday 23:30 in UTC, so the whole mask moves back a day: Monday
  // becomes Sunday (1) and Sunday wraps to Saturday (40), together 41. At -05 Saturday evening
  // moves forward and wraps to Sunday. A time before 1970 is a minus sign and the hex magnitude,
  // and its day must be rounded down: -1 ms belongs to Wednesday, where a cut toward zero would
  // give Thursday.
  const Case cases[] = {
      {"UTC, weekdays", kUtc, kTuesdayEvening, weekdays(), "3E", 0x3E, "18BCFE56800"},
      {"UTC, Saturday", kUtc, kTuesdayEvening, days({D::Saturday}), "40", 0x40, "18BCFE56800"},
      {"UTC, before 1970", kUtc, -1000, days({D::Wednesday}), "8", 0x08, "-3E8"},
      {"+08, Monday 07:30 is Sunday in UTC", kPlus8, 1'699'831'800'000,
       days({D::Monday, D::Sunday}), "41", 0x41, "18BC5DEE0C0"},
      {"+08, Monday 08:00 is Monday in UTC", kPlus8, 1'699'833'600'000, days({D::Monday}), "2",
       0x02, "18BC5FA5800"},
      {"+08, Thursday 07:59 of 1 January 1970 is Wednesday in UTC", kPlus8, -1, days({D::Thursday}),
       "8", 0x08, "-1"},
      {"-05, Saturday 19:30 is Sunday in UTC", kMinus5, 1'700'353'800'000, days({D::Saturday}), "1",
       0x01, "18BE4FBF740"},
      {"-05, Saturday 18:59 is Saturday in UTC", kMinus5, 1'700'351'940'000, days({D::Saturday}),
       "40", 0x40, "18BE4DF95A0"},
      {"+05:30, Monday 05:00 is Sunday in UTC", kPlus0530, 1'699'831'800'000,
       days({D::Monday, D::Tuesday}), "3", 0x03, "18BC5DEE0C0"},
      {"+05:30, Monday 05:30 is Monday in UTC", kPlus0530, 1'699'833'600'000, days({D::Monday}),
       "2", 0x02, "18BC5FA5800"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const test::TimeZoneGuard zone(c.zone);
    const auto fields = timerFields(T::addTimerV1(kSn, DeviceTypeSet::SonSW_2D, 0, true, true,
                                                  c.timestamp, c.userDays, kFirm, V::V1));
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[1], c.timeField);
    EXPECT_EQ(fields[2], c.utcDayField);

    // Version 2 sends the same time and days as plain numbers, so they are compared with the
    // case's numbers and not with its hex texts.
    const auto numbers =
        timerNumbers(T::addTimerV2(kSn, {}, {}, {}, true, c.timestamp, c.userDays, kFirm, V::V1));
    ASSERT_EQ(numbers.size(), 8u);
    EXPECT_EQ(numbers[2], c.timestamp);
    EXPECT_EQ(numbers[3], c.utcDays);
  }
}

// The zone is read at each call, so a change between two calls shows in the second.
TEST(TimerCmdCreator, ReadsTheTimeZoneAtEveryCall) {
  const test::TimeZoneGuard zone(kPlus8);
  const auto build = [] {
    return timerFields(T::addTimerV1(kSn, DeviceTypeSet::MomSon, 0, true, true, 1'699'831'800'000,
                                     days({D::Monday}), kFirm, V::V1))
        .at(2);
  };
  // The time is Sunday 23:30 in UTC, which is Monday 07:30 at +08, so the user's Monday moves to
  // Sunday, bit 0.
  EXPECT_EQ(build(), "1");
  test::TimeZoneGuard::set(kUtc);
  // The same time is now read in UTC, where local and UTC day agree, so Monday stays at bit 1 and
  // gives 2.
  EXPECT_EQ(build(), "2");
}

// The action flags split at 32 into two numbers; every word keeps its 64 bits, so bit 63 makes
// a negative number.
TEST(TimerCmdCreator, V2ListsBecomeTheirNumbers) {
  const test::TimeZoneGuard zone(kUtc);
  struct Case {
    const char *what;
    std::vector<bool> actions;
    std::vector<bool> status;
    std::vector<bool> mask;
    std::int64_t low;
    std::int64_t high;
    std::int64_t statusNumber;
    std::int64_t maskNumber;
  };
  constexpr std::int64_t kBit63 = std::numeric_limits<std::int64_t>::min();
  // Entry 31 gives 2^31 as a positive number, since the word has 64 bits although the first one
  // takes just 32 entries. The second word has no such limit: entry 95 is its bit 63. Entries
  // beyond that must be dropped and not wrap round: if trigger 64 came back as bit 0, the last
  // mask would be 3 instead of 2.
  const Case cases[] = {
      {"empty lists", {}, {}, {}, 0, 0, 0, 0},
      {"32 actions, entry 31", onlyEntry(32, 31), {}, {}, 2'147'483'648, 0, 0, 0},
      {"33 actions, entry 32", onlyEntry(33, 32), {}, {}, 0, 1, 0, 0},
      {"64 actions, entry 63", onlyEntry(64, 63), {}, {}, 0, 2'147'483'648, 0, 0},
      {"trigger entry 63", {}, onlyEntry(64, 63), onlyEntry(64, 63), 0, 0, kBit63, kBit63},
      {"status apart from mask", {}, {true}, {true, true}, 0, 0, 1, 3},
      // Long lists keep what fits in the numbers; entry 96 of the actions and 64 of the
      // triggers are not sent.
      {"100 actions", entriesAt(100, {0, 95, 96}), {}, {}, 1, kBit63, 0, 0},
      {"65 triggers", {}, entriesAt(65, {0, 64}), entriesAt(65, {1, 64}), 0, 0, 1, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const auto numbers = timerNumbers(T::modifyTimerV2(kSn, 7, c.actions, c.status, c.mask, true,
                                                       kTuesdayEvening, WeekMask(), kFirm, V::V1));
    // The first four numbers are the same in all cases: index 7, enabled, the time, and 0 for the
    // empty week mask.
    const std::vector<std::int64_t> expected = {7,     1,      kTuesdayEvening, 0,
                                                c.low, c.high, c.statusNumber,  c.maskNumber};
    EXPECT_EQ(numbers, expected);
  }
}

// A version 1 timer is a text that has commas of its own, and it is printed without quotes, so its
// fields look like separate list entries. Deleting holds a list of numbers in both generations.
TEST(TimerCmdCreator, CommandRecordsNameEveryField) {
  test::expectRecordForms(
      T::AddOrModifyTimerV1Para{"GW", 7, 123456, "addTimer", {"0,18BCFE56800,22,1,1A,2,2"}},
      "AddOrModifyTimerV1Para(sn=GW, seq=7, factoryID=123456, cmd=addTimer, "
      "timer=[0,18BCFE56800,22,1,1A,2,2])");
  test::expectRecordForms(T::DelTimerV1Para{"GW", 7, 123456, "modifyTimer", {3}},
                          "DelTimerV1Para(sn=GW, seq=7, factoryID=123456, cmd=modifyTimer, "
                          "timer=[3])");
  test::expectRecordForms(
      T::AddOrModifyTimerV2Para{"GW", 7, 123456, "addTimer2", {0, 1, -5, 34, 1, 2, 0, 0}},
      "AddOrModifyTimerV2Para(sn=GW, seq=7, factoryID=123456, cmd=addTimer2, "
      "timerPara=[0, 1, -5, 34, 1, 2, 0, 0])");
  test::expectRecordForms(T::DelTimerV2Para{"GW", 7, 123456, "delTimer2", {3}},
                          "DelTimerV2Para(sn=GW, seq=7, factoryID=123456, cmd=delTimer2, "
                          "timerPara=[3])");
}

} // namespace
} // namespace vaxo

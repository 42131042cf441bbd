/*
 * Checks a timer record that travels as one line of seven comma-separated fields: index, time,
 * week days, enable, device type and two masks. Numbers are written in upper-case hex. The tests
 * describe a record by a plain set of fields, from which timerOf builds one and against which
 * expectFields compares one. The reader changes a record in place, so the tests of refused text
 * start from a filled example, where a field that was skipped still shows its earlier value.
 */
#include <vaxo/protocol/timer_para_v1.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vaxo {
namespace {

constexpr std::int64_t kPosix = 0x18BCFE56800; // 2023-11-14T22:13:20Z in milliseconds
const std::vector<bool> kAppliance1 = {false, true, false, false};

// The record as read back: every field, the UTC days as a number.
struct Fields {
  std::int32_t timerIndex;
  std::int64_t posix;
  // Bit 0 is Sunday and bit 6 Saturday, so 0x22 is Monday and Friday.
  std::uint64_t utcDays;
  bool enable;
  DeviceTypeSet devType;
  std::vector<bool> actionMask;
  std::vector<bool> rlyMask;
};

Fields fieldsOf(const TimerParaV1 &t) {
  const auto &b = t.timerBasePara;
  return {b.timerIndex, b.posix,  b.getWeekMaskForUTC0().toULong(), b.enable, b.devType,
          t.actionMask, t.rlyMask};
}

// Fields are compared one at a time so that a failure tells which one differs.
void expectFields(const TimerParaV1 &t, const Fields &want) {
  const Fields got = fieldsOf(t);
  EXPECT_EQ(got.timerIndex, want.timerIndex);
  EXPECT_EQ(got.posix, want.posix);
  EXPECT_EQ(got.utcDays, want.utcDays);
  EXPECT_EQ(got.enable, want.enable);
  EXPECT_EQ(got.devType, want.devType);
  EXPECT_EQ(got.actionMask, want.actionMask);
  EXPECT_EQ(got.rlyMask, want.rlyMask);
}

TimerParaV1 timerOf(const Fields &f) {
  TimerParaV1 t;
  auto &b = t.timerBasePara;
  b.timerIndex = f.timerIndex;
  b.posix = f.posix;
  // This fills the record's own UTC mask directly, with no shift between time zones, so the
  // results do not depend on the zone the test runs in.
  b.getWeekMaskForUTC0().initialFromBoolList(
      {(f.utcDays & 1) != 0, (f.utcDays & 2) != 0, (f.utcDays & 4) != 0, (f.utcDays & 8) != 0,
       (f.utcDays & 16) != 0, (f.utcDays & 32) != 0, (f.utcDays & 64) != 0});
  b.enable = f.enable;
  b.devType = f.devType;
  t.actionMask = f.actionMask;
  t.rlyMask = f.rlyMask;
  return t;
}

const Fields kExample = {3,           kPosix,     0x22, true, DeviceTypeSet::SonBoxSW_3D,
                         kAppliance1, kAppliance1};
// 1A is the code of SonBoxSW_3D. In a mask the first entry is the lowest bit, so entry 1 alone
// makes the digit 2.
const char *const kExampleText = "3,18BCFE56800,22,1,1A,2,2";

TEST(TimerParaV1, WritesTheExample) {
  EXPECT_EQ(timerOf(kExample).toTimerParaV1String(), kExampleText);
}

TEST(TimerParaV1, ReadsTheExample) {
  TimerParaV1 t;
  t.initialFromRaw(kExampleText);
  expectFields(t, kExample);
}

TEST(TimerParaV1, NewRecordWritesSixFieldsThatReadBackAsNothing) {
  EXPECT_EQ(TimerParaV1().toTimerParaV1String(), "0,0,,0,,");
  TimerParaV1 t = timerOf(kExample);
  // With six fields the text is one short of what the reader takes, so even its readable zeros
  // must leave the example as it was.
  t.initialFromRaw("0,0,,0,,");
  expectFields(t, kExample);
}

TEST(TimerParaV1, WritesNumbersAsUpperCaseHexWithTheirSign) {
  struct Case {
    std::int32_t timerIndex;
    std::int64_t posix;
    const char *expected;
  };
  // The sign stands before the digits of the magnitude, so -1 is written as -1 and not as
  // FFFFFFFF. The magnitude of the smallest int32, 80000000 in hex, does not fit in an int32
  // itself, nor does that of the smallest int64 in an int64.
  const Case cases[] = {
      {0, 0, "0,0,7F,0,1A,,"},
      {255, 0xABCDEF, "FF,ABCDEF,7F,0,1A,,"},
      {-1, -1, "-1,-1,7F,0,1A,,"},
      {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int64_t>::min(),
       "-80000000,-8000000000000000,7F,0,1A,,"},
      {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::max(),
       "7FFFFFFF,7FFFFFFFFFFFFFFF,7F,0,1A,,"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    TimerParaV1 t =
        timerOf({c.timerIndex, c.posix, 0x7F, false, DeviceTypeSet::SonBoxSW_3D, {}, {}});
    EXPECT_EQ(t.toTimerParaV1String(), c.expected);
  }
}

TEST(TimerParaV1, RoundTripsThroughItsReader) {
  const Fields cases[] = {
      kExample,
      {0, 0, 0, false, DeviceTypeSet::MomSon, {}, {}},
      {0x7FFFFFFF,
       std::numeric_limits<std::int64_t>::max(),
       0x7F,
       true,
       DeviceTypeSet::SonRGBWLED,
       std::vector<bool>(8, true),
       {true, false, false, true}},
      {12,
       1,
       0x41,
       true,
       DeviceTypeSet::SonSW_2D,
       {true, true, false, false},
       {false, false, false, false, true, false, false, false}},
  };
  for (const auto &c : cases) {
    const std::string text = timerOf(c).toTimerParaV1String();
    SCOPED_TRACE(text);
    TimerParaV1 back;
    back.initialFromRaw(text);
    // Masks come back padded to whole hex digits.
    Fields want = c;
    for (auto *mask : {&want.actionMask, &want.rlyMask}) {
      // Rounds the size up to a multiple of four: 5 would become 8, while an empty mask stays
      // empty.
      mask->resize((mask->size() + 3) / 4 * 4, false);
    }
    expectFields(back, want);
  }
}

TEST(TimerParaV1, EachFieldThatCannotBeReadKeepsItsValue) {
  struct Case {
    const char *text;
    Fields expected;
  };
  const Fields s = kExample; // the record before each read
  const std::vector<bool> none4(4, false);
  // In the first case mask 3 is binary 0011, entries 0 and 1, and C is 1100, entries 2 and 3.
  // Later, -1 leaves the index at 3 while +5 is read as 5. An empty mask field empties the mask
  // and an empty week clears the days, but an empty device type keeps the old one. The code
  // 10000001A must not be cut to its low 32 bits, which would be the valid 1A.
  const Case cases[] = {
      {"7,1,7F,0,1,3,C",
       {7,
        1,
        0x7F,
        false,
        DeviceTypeSet::MomSon,
        {true, true, false, false},
        {false, false, true, true}}},
      // The week field reads as whole hex digits: any number of leading zeros, 0 to 127 only.
      {"3,18BCFE56800,007F,1,1A,2,2", {3, kPosix, 0x7F, true, s.devType, kAppliance1, kAppliance1}},
      {"3,18BCFE56800,7f,1,1A,2,2", {3, kPosix, 0x7F, true, s.devType, kAppliance1, kAppliance1}},
      {"3,18BCFE56800,80,1,1A,2,2", s},
      {"3,18BCFE56800,FF,1,1A,2,2", s},
      {"3,18BCFE56800,100,1,1A,2,2", s},
      {"3,18BCFE56800,,1,1A,2,2", {3, kPosix, 0, true, s.devType, kAppliance1, kAppliance1}},
      {"3,18BCFE56800,G,1,1A,2,2", s},
      // Signs, blanks and empty numbers are refused field by field.
      {"-1,+5,41,0,,0,", {3, 5, 0x41, false, s.devType, none4, {}}},
      {"G, 1,1,2,1A ,G,2", {3, kPosix, 1, true, s.devType, kAppliance1, kAppliance1}},
      // Index: the low 32 bits; time: all 64 bits, as signed numbers.
      {"1FFFFFFFF,FFFFFFFFFFFFFFFF,22,1,1A,2,2",
       {-1, -1, 0x22, true, s.devType, kAppliance1, kAppliance1}},
      {"3,10000000000000000,22,1,1A,2,2", s},
      // A code that names no device type leaves the type.
      {"3,18BCFE56800,22,1,FFFF,2,2", s},
      {"3,18BCFE56800,22,1,10000001A,2,2", s},
      {"3,18BCFE56800,22,1,0,2,2", s},
      {"3,18BCFE56800,22,0,1A,2,2", {3, kPosix, 0x22, false, s.devType, kAppliance1, kAppliance1}},
      {"3,18BCFE56800,22,10,1A,2,2", s},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    TimerParaV1 t = timerOf(s);
    ::testing::internal::CaptureStdout(); // the hex kit reports bad mask digits there
    // The output is captured only to keep it out of the test log; its text is not compared.
    t.initialFromRaw(c.text);
    ::testing::internal::GetCapturedStdout();
    expectFields(t, c.expected);
  }
}

TEST(TimerParaV1, TextsWithoutExactlySevenFieldsChangeNothing) {
  // The field count is settled before anything is stored, so good leading fields change nothing
  // either. A trailing comma adds an empty eighth field, seven commas alone make eight fields, and
  // semicolons leave the whole text as one.
  for (const char *text : {"", ",", "3,18BCFE56800,22,1,2,2", "3,18BCFE56800,22,1,1A,2,2,",
                           "3,18BCFE56800,22,1,1A,2,2,0", ",,,,,,,", "3;18BCFE56800;22;1;1A;2;2"}) {
    SCOPED_TRACE(text);
    TimerParaV1 t = timerOf(kExample);
    t.initialFromRaw(text);
    expectFields(t, kExample);
  }
}

} // namespace
} // namespace vaxo

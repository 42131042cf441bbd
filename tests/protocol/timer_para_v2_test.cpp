/*
 * Checks a timer record that travels as a list of eight numbers: index, enable, time, week days,
 * the lower and upper half of the user action mask, trigger status and trigger mask. Entry n of a
 * mask is bit n of its number. The writer is compared with expected lists, the reader with
 * expected fields, and at the end whole lists go through both. The reader works in place, so
 * refused input is recognised by values that stay.
 */
#include <vaxo/protocol/timer_para_v2.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/test_data.hpp"

namespace vaxo {
namespace {

constexpr std::int64_t kPosix = 0x18BCFE56800;
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

using vaxo::test::boolsAt;

TEST(TimerParaV2, WritesTheList) {
  struct Case {
    const char *what;
    std::vector<bool> userActions;
    std::vector<bool> triggerStatus;
    std::vector<bool> triggerMask;
    std::vector<std::int64_t> expected;
  };
  // Entries 0 to 31 go into the lower number and 32 to 63 into the upper one, counted from 0
  // again: entries 0 and 33 give 1 and 1 << 1 = 2. Each half is a 64-bit number, so its bit 31
  // stays positive as 0x80000000.
  const Case cases[] = {
      {"the example", boolsAt(34, {0, 33}), {}, {}, {2, 1, kPosix, 34, 1, 2, 0, 0}},
      {"33 entries", boolsAt(33, {0, 32}), {}, {}, {2, 1, kPosix, 34, 1, 1, 0, 0}},
      {"at most 32 entries leave the upper half 0",
       boolsAt(32, {0, 31}),
       {},
       {},
       {2, 1, kPosix, 34, 0x8000'0001, 0, 0, 0}},
      {"each half keeps to its 32 bits",
       boolsAt(64, {31, 63}),
       {},
       {},
       {2, 1, kPosix, 34, 0x8000'0000, 0x8000'0000, 0, 0}},
      {"bit 63 goes out as a negative number",
       {},
       boolsAt(64, {63}),
       boolsAt(3, {0, 2}),
       {2, 1, kPosix, 34, 0, 0, kMin64, 5}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TimerParaV2 t;
    t.timerBasePara.timerIndex = 2;
    t.timerBasePara.enable = true;
    t.timerBasePara.posix = kPosix;
    // The days are taken as UTC days without a zone shift: entries 1 and 5 make 2 + 32 = 34.
    t.timerBasePara.setWeekMaskUTC0FromProtocolBoolList(boolsAt(7, {1, 5}));
    t.userActionMask = c.userActions;
    t.triggerStatus = c.triggerStatus;
    t.triggerMask = c.triggerMask;
    EXPECT_EQ(t.toParaList(), c.expected);
  }
  TimerParaV2 fresh;
  // Empty masks still write a 0, so the list has the eight numbers that the reader insists on.
  EXPECT_EQ(fresh.toParaList(), (std::vector<std::int64_t>(8, 0)));
  fresh.timerBasePara.timerIndex = -7;
  fresh.timerBasePara.posix = kMin64;
  EXPECT_EQ(fresh.toParaList(), (std::vector<std::int64_t>{-7, 0, kMin64, 0, 0, 0, 0, 0}));
}

TEST(TimerParaV2, ReadsTheExample) {
  TimerParaV2 t;
  const std::vector<std::int64_t> list = {2, 1, kPosix, 34, 1, 2, 0, 0};
  t.initialFromRawList(list);
  EXPECT_EQ(t.timerBasePara.timerIndex, 2);
  EXPECT_TRUE(t.timerBasePara.enable);
  EXPECT_EQ(t.timerBasePara.posix, kPosix);
  EXPECT_EQ(t.timerBasePara.getWeekMaskForUTC0().toULong(), 34u);
  // Mask sizes are not kept: the 34 entries that gave this list come back as 64, and a 0 comes
  // back as one false entry instead of an empty mask.
  EXPECT_EQ(t.userActionMask, boolsAt(64, {0, 33}));
  EXPECT_EQ(t.triggerStatus, std::vector<bool>{false});
  EXPECT_EQ(t.triggerMask, std::vector<bool>{false});
  EXPECT_EQ(t.toParaList(), list);
}

TEST(TimerParaV2, ReaderEdges) {
  const std::vector<std::int64_t> base = {2, 1, kPosix, 34, 1, 2, 0, 0};
  auto with = [&](std::size_t i, std::int64_t v) {
    auto out = base;
    out[i] = v;
    return out;
  };
  auto read = [](const std::vector<std::int64_t> &list) {
    TimerParaV2 t;
    // Saturday alone is 64, so a refused week can be told from 0 and from 127.
    t.timerBasePara.setWeekMaskUTC0FromProtocolBoolList(boolsAt(7, {6}));
    t.initialFromRawList(list);
    return t;
  };
  // A week above 127, or a negative one, is no week: the days stay.
  for (const std::int64_t week : {std::int64_t{128}, std::int64_t{-1}, kMin64}) {
    SCOPED_TRACE(week);
    EXPECT_EQ(read(with(3, week)).timerBasePara.getWeekMaskForUTC0().toULong(), 64u);
  }
  EXPECT_EQ(read(with(3, 0)).timerBasePara.getWeekMaskForUTC0().toULong(), 0u);
  EXPECT_EQ(read(with(3, 127)).timerBasePara.getWeekMaskForUTC0().toULong(), 127u);

  // Only a number above 0 enables the timer: -1 does not, 2 does.
  EXPECT_FALSE(read(with(1, 0)).timerBasePara.enable);
  EXPECT_FALSE(read(with(1, -1)).timerBasePara.enable);
  EXPECT_TRUE(read(with(1, 2)).timerBasePara.enable);
  // The index is the low 32 bits as a signed number: 0x100000005 gives 5 and 0xFFFFFFFF gives -1.
  EXPECT_EQ(read(with(0, 0x1'0000'0005)).timerBasePara.timerIndex, 5);
  EXPECT_EQ(read(with(0, 0xFFFF'FFFF)).timerBasePara.timerIndex, -1);
  EXPECT_EQ(read(with(2, -1)).timerBasePara.posix, -1);

  // Bits above 31 of the lower half follow the upper half's 32 entries.
  const auto spill = read(with(4, std::int64_t{1} << 32)).userActionMask;
  // The upper half is still 2, which gives entry 32 + 1 = 33. Bit 32 of the lower half lands at 32
  // + 32 = 64, so the mask needs 65 entries.
  ASSERT_EQ(spill.size(), 65u);
  EXPECT_EQ(spill, boolsAt(65, {33, 64}));

  // A negative number is taken as its bit pattern, where the sign is bit 63.
  const auto triggers = read(with(6, kMin64));
  EXPECT_EQ(triggers.triggerStatus, boolsAt(64, {63}));
  EXPECT_EQ(read(with(7, 5)).triggerMask, (std::vector<bool>{true, false, true}));
}

TEST(TimerParaV2, ListsWithoutExactlyEightNumbersChangeNothing) {
  for (const std::size_t size : {0u, 7u, 9u}) {
    SCOPED_TRACE(size);
    TimerParaV2 t;
    t.timerBasePara.timerIndex = 9;
    t.userActionMask = {true};
    // The list holds ones, so reading it would show as index 1 and an enabled timer.
    t.initialFromRawList(std::vector<std::int64_t>(size, 1));
    EXPECT_EQ(t.timerBasePara.timerIndex, 9);
    EXPECT_FALSE(t.timerBasePara.enable);
    EXPECT_EQ(t.userActionMask, std::vector<bool>{true});
    EXPECT_TRUE(t.triggerMask.empty());
  }
}

TEST(TimerParaV2, ListsRoundTripThroughTheReader) {
  // Lists are compared instead of records, since a mask may change its size on the way. The
  // numbers are chosen to fit their fields: an index within int32, enable 0 or 1, a week up to 127
  // and halves of at most 32 bits. An enable of 2, for example, would come back as 1.
  const std::vector<std::vector<std::int64_t>> lists = {
      {0, 0, 0, 0, 0, 0, 0, 0},
      {-1, 1, -1, 127, 0xFFFF'FFFF, 0xFFFF'FFFF, -1, -1},
      {std::numeric_limits<std::int32_t>::min(), 0, kMin64, 65, 0x8000'0000, 1, kMin64, 1},
      {7, 1, kPosix, 62, 0x1234'5678, 0x0BAD'F00D, 0x7FFF'FFFF'FFFF'FFFF, 0x55},
  };
  for (const auto &list : lists) {
    TimerParaV2 t;
    t.initialFromRawList(list);
    EXPECT_EQ(t.toParaList(), list);
  }
}

} // namespace
} // namespace vaxo

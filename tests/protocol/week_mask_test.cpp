/*
 * Checks the seven-day mask: the day-to-bit numbering, its hex and integer forms, and the ways to
 * write it. Days are set one at a time, or the whole mask is replaced from a bool list or another
 * mask. Compile-time checks at the end show that the writing functions exist on a mutable mask and
 * are all refused on a const one.
 */
#include <vaxo/protocol/week_mask.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace vaxo {
namespace {

using D = WeekMaskIndex;

WeekMask maskOf(std::initializer_list<D> days) {
  WeekMask m;
  for (const D d : days) {
    m.setWeekMaskBit(d, true);
  }
  return m;
}

TEST(WeekMaskIndex, Table) {
  test::expectEnumTable<D>({{"Sunday", 0},
                            {"Monday", 1},
                            {"Tuesday", 2},
                            {"Wednesday", 3},
                            {"Thursday", 4},
                            {"Friday", 5},
                            {"Saturday", 6}});
  // 7 is the first number past Saturday; a miss gives no value, not a default day.
  for (const std::int32_t miss : {7, -1, 100}) {
    SCOPED_TRACE(miss);
    EXPECT_EQ(fromRaw<D>(miss), std::nullopt);
  }
}

TEST(WeekMask, WireForms) {
  struct Case {
    std::initializer_list<D> days;
    const char *hex;
    std::uint64_t number;
  };
  // Each day adds 1 shifted left by its number: Monday and Wednesday are 2 + 8 = 10, or "A", and
  // Thursday alone is 16, or "10". The hex text has no leading zeros, and no days give an empty
  // string rather than "0".
  const Case cases[] = {
      {{}, "", 0},
      {{D::Sunday}, "1", 1},
      {{D::Monday, D::Wednesday}, "A", 10},
      {{D::Thursday}, "10", 16},
      {{D::Friday}, "20", 32},
      {{D::Saturday}, "40", 64},
      {{D::Sunday, D::Saturday}, "41", 65},
      {{D::Monday, D::Tuesday, D::Wednesday, D::Thursday, D::Friday}, "3E", 62},
      {{D::Sunday, D::Monday, D::Tuesday, D::Wednesday, D::Thursday, D::Friday, D::Saturday},
       "7F",
       127},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hex);
    const auto m = maskOf(c.days);
    EXPECT_EQ(m.toHexString(), c.hex);
    EXPECT_EQ(m.toULong(), c.number);
    EXPECT_EQ(m.isEmpty(), c.number == 0);
    // Reads every day back, including those not set, so a stray bit is caught as well as a missing
    // one.
    for (const D d : values<D>()) {
      EXPECT_EQ(m.getWeekMaskBit(d), (c.number >> raw(d)) & 1) << name(d);
    }
  }
}

TEST(WeekMask, SetAndClearOneDay) {
  WeekMask m;
  m.setWeekMaskBit(D::Friday, true);
  m.setWeekMaskBit(D::Monday, true);
  m.setWeekMaskBit(D::Monday, false);
  EXPECT_EQ(m.toULong(), 32u);
  m.setWeekMaskBit(D::Friday, false);
  EXPECT_TRUE(m.isEmpty());
}

TEST(WeekMask, InitialFromBoolListTakesExactlySevenEntries) {
  WeekMask m = maskOf({D::Tuesday});
  // The list replaces the mask: Tuesday, set before, is gone, and 1 + 64 gives hex 41.
  m.initialFromBoolList({true, false, false, false, false, false, true});
  EXPECT_EQ(m.toHexString(), "41");

  // Two hex digits read as eight entries; such a list is not a week.
  const std::vector<std::vector<bool>> refused = {
      {}, std::vector<bool>(6, true), std::vector<bool>(8, true), std::vector<bool>(14, true)};
  for (const auto &list : refused) {
    SCOPED_TRACE(list.size());
    m.initialFromBoolList(list);
    // A list of the wrong length is ignored, so the mask keeps 65 from the step before.
    EXPECT_EQ(m.toULong(), 65u);
  }
}

TEST(WeekMask, InitialFromWeekMaskCopiesAndStaysSeparate) {
  WeekMask other = maskOf({D::Monday, D::Sunday});
  WeekMask m = maskOf({D::Saturday});
  m.initialFromWeekMask(other);
  EXPECT_EQ(m.toULong(), 3u);
  other.setWeekMaskBit(D::Friday, true);
  EXPECT_EQ(m.toULong(), 3u);
  // Copying a mask onto itself must not clear it first.
  m.initialFromWeekMask(m);
  EXPECT_EQ(m.toULong(), 3u);
}

// Holds only if all three writing calls compile for M.
template <class M>
concept CanWriteFlags = requires(M &m) {
  m.setWeekMaskBit(D::Monday, true);
  m.initialFromWeekMask(m);
  m.initialFromBoolList(std::vector<bool>{});
};
static_assert(CanWriteFlags<WeekMask>);
// Holds if even one of the calls compiles, so the negated assertion below demands that a const
// mask refuses each of them. Negating CanWriteFlags would pass as soon as a single one was
// refused.
template <class M>
concept CanWriteAnyFlag = requires(M &m) {
  m.setWeekMaskBit(D::Monday, true);
}
|| requires(M &m) { m.initialFromWeekMask(m); }
|| requires(M &m) { m.initialFromBoolList(std::vector<bool>{}); };
static_assert(!CanWriteAnyFlag<const WeekMask>);

} // namespace
} // namespace vaxo

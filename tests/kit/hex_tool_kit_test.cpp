/*
 * Checks the conversions between the forms of a bit mask: a list of bools, hexadecimal text, a
 * 64-bit number and a list of set positions. In a bool list, entry 0 is the lowest bit, while text
 * is written highest digit first, so the last digit covers entries 0 to 3. Most tests run a table
 * of cases for one conversion. A randomised test then sends numbers through several forms and
 * back, which holds only if all of them agree on that order.
 */
#include <vaxo/kit/hex_tool_kit.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_data.hpp"

namespace vaxo {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

using vaxo::test::boolsAt;

// Each digit yields four entries, and expectLength is a minimum that pads with false but does not
// cut. "21" gives eight entries: digit 1 sets entry 0, digit 2 sets entry 5. "FF" with 7 stays at
// eight, "c0" with 10 grows to ten, and a negative length adds nothing.
TEST(HexToolKit, HexStringToBoolList) {
  struct Case {
    std::string_view text;
    std::int32_t expectLength;
    std::vector<bool> expected;
  };
  const Case cases[] = {
      {"", 0, {}},
      {"", 3, boolsAt(3, {})},
      {"", -5, {}},
      {"1", 0, boolsAt(4, {0})},
      {"a", 0, boolsAt(4, {1, 3})},
      {"A", 0, boolsAt(4, {1, 3})},
      {"21", 0, boolsAt(8, {0, 5})},
      {"FF", 7, boolsAt(8, {0, 1, 2, 3, 4, 5, 6, 7})},
      {"0", 64, boolsAt(64, {})},
      {"8000000000000001", 0, boolsAt(64, {0, 63})},
      {"10000000000000000", 0, boolsAt(68, {64})},
      {"10000000000000008000000000000003", 0, boolsAt(128, {0, 1, 63, 124})},
      {"c0", 10, boolsAt(10, {6, 7})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.expectLength));
    EXPECT_EQ(HexToolKit::hexStringToBoolList(c.text, c.expectLength), c.expected);
  }
}

TEST(HexToolKit, OnlyAsciiHexDigitsAreDigits) {
  // Signs, blanks, "0x", other letters, an embedded NUL, a byte above 0x7F, a full-width "A"
  // and an Arabic-Indic digit: a platform digit reader accepts some of these, the mask reader
  // none. The last one has its bad digit far from the end.
  const std::string_view bad[] = {
      "G",  "-1",    " 1",   "1 ",           "0x1",      "1g",
      "\t", "1\0"sv, "\xff", "\xef\xbc\xa1", "\xd9\xa3", "z0000000000000000",
  };
  // The entry with an embedded NUL is a string_view literal on purpose: read as a C string it
  // would end after "1" and be valid.
  for (const auto text : bad) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    testing::internal::CaptureStdout();
    // A bad digit makes the whole result nullopt, even though the requested length could have been
    // met by padding.
    EXPECT_EQ(HexToolKit::hexStringToBoolList(text, 8), std::nullopt);
    EXPECT_EQ(HexToolKit::hexStringToULong(text), std::nullopt);
    const auto printed = testing::internal::GetCapturedStdout();
    // One line naming the error, printed by the list reader only.
    EXPECT_EQ(printed, "std::invalid_argument: hexStringToBoolList: not a hexadecimal digit\n");
  }
  // The number reader allows one leading "+", the mask reader none.
  testing::internal::CaptureStdout();
  EXPECT_EQ(HexToolKit::hexStringToBoolList("+1", 0), std::nullopt);
  // Ends the capture begun above; the printed text is not of interest here.
  testing::internal::GetCapturedStdout();
}

TEST(HexToolKit, BadDigitLineLeavesOutTheReceivedText) {
  testing::internal::CaptureStdout();
  // The input holds a terminal escape sequence and a recognisable word, so an echo of either in
  // the printed line would be found below.
  EXPECT_EQ(HexToolKit::hexStringToBoolList("12\x1b[2Jsecret", 0), std::nullopt);
  const auto printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.find("secret"), std::string::npos);
  EXPECT_EQ(printed.find('\x1b'), std::string::npos);
}

// Leading zero digits are dropped: eight entries with only entry 0 set give "1", not "01". A list
// without a set entry gives "0" up to four entries, but empty text at the longer lengths tried
// here. A length that is no multiple of four is fine: entry 6 of seven is bit 2 of the second
// digit, hence "40".
TEST(HexToolKit, BoolListToHexString) {
  struct Case {
    std::vector<bool> list;
    std::string_view expected;
  };
  const Case cases[] = {
      {{}, ""},
      {boolsAt(1, {}), "0"},
      {boolsAt(4, {}), "0"},
      {boolsAt(5, {}), ""},
      {boolsAt(7, {}), ""},
      {boolsAt(8, {}), ""},
      {boolsAt(8, {0}), "1"},
      {boolsAt(7, {6}), "40"},
      {boolsAt(7, {0, 1, 2, 3, 4, 5, 6}), "7F"},
      {boolsAt(4, {1, 3}), "A"},
      {boolsAt(12, {4}), "10"},
      {boolsAt(68, {64}), "10000000000000000"},
      {boolsAt(64, {0, 63}), "8000000000000001"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(HexToolKit::boolListToBitString(c.list));
    EXPECT_EQ(HexToolKit::boolListToHexString(c.list), c.expected);
  }
}

// Overflow is judged by value, not by text length: twenty zeros before sixteen f's still fit,
// while seventeen F's do not. A sign alone, a second sign or a minus is refused.
TEST(HexToolKit, HexStringToULong) {
  constexpr auto max = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::string_view text;
    std::optional<std::uint64_t> expected;
  };
  const Case cases[] = {
      {"ff", 255},
      {"FF", 255},
      {"+1", 1},
      {"+0", 0},
      {"0", 0},
      {"FFFFFFFFFFFFFFFF", max},
      {"00000000000000000000ffffffffffffffff", max},
      {"8000000000000000", std::uint64_t{1} << 63},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++1", std::nullopt},
      {"+-1", std::nullopt},
      {"-0", std::nullopt},
      {"FFFFFFFFFFFFFFFFF", std::nullopt},
      {"10000000000000000", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(HexToolKit::hexStringToULong(c.text), c.expected);
    // Failures are reported by the empty result alone, with nothing printed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
}

// The natural length is the position of the highest set bit plus one, and at least one entry for
// zero. 5 is binary 101, so it gives three entries with 0 and 2 set; asking for 2 does not shorten
// it, asking for 32 pads it.
TEST(HexToolKit, LongToBoolList) {
  struct Case {
    std::uint64_t number;
    std::int32_t expectLength;
    std::vector<bool> expected;
  };
  const Case cases[] = {
      {0, 0, boolsAt(1, {})},
      {0, -1, boolsAt(1, {})},
      {0, 3, boolsAt(3, {})},
      {5, 0, boolsAt(3, {0, 2})},
      {5, 2, boolsAt(3, {0, 2})},
      {5, 32, boolsAt(32, {0, 2})},
      {std::uint64_t{1} << 31, 0, boolsAt(32, {31})},
      {std::uint64_t{1} << 63, 0, boolsAt(64, {63})},
      {std::numeric_limits<std::uint64_t>::max(), 70,
       boolsAt(70, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + " / " + std::to_string(c.expectLength));
    EXPECT_EQ(HexToolKit::longToBoolList(c.number, c.expectLength), c.expected);
  }
}

// Entry i contributes 2^i. In the list of 100, entries 5 and 63 give 32 + 2^63, while entry 99
// adds nothing.
TEST(HexToolKit, BoolListToLong) {
  struct Case {
    std::vector<bool> list;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {{}, 0},
      {boolsAt(32, {31}), std::uint64_t{1} << 31},
      {boolsAt(64, {63}), std::uint64_t{1} << 63},
      {boolsAt(64, {0, 32}), (std::uint64_t{1} << 32) | 1},
      // Entries past 63 are ignored, so a padded mask keeps its bits.
      {boolsAt(65, {0, 64}), 1},
      {boolsAt(100, {5, 63, 99}), (std::uint64_t{1} << 63) | 32},
      {std::vector<bool>(200, true), std::numeric_limits<std::uint64_t>::max()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(HexToolKit::boolListToBitString(c.list));
    EXPECT_EQ(HexToolKit::boolListToLong(c.list), c.expected);
  }
}

TEST(HexToolKit, SingleIndex) {
  struct Case {
    std::int32_t index;
    std::string expected;
  };
  const Case cases[] = {
      {-1, ""},          {std::numeric_limits<std::int32_t>::min(), ""},
      {0, "1"},          {1, "2"},
      {3, "8"},          {4, "10"},
      {31, "80000000"},  {32, "100000000"},
      {35, "800000000"}, {64, "1" + std::string(16, '0')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(HexToolKit::indexToHexString(c.index), c.expected);
    // The right side is an optional, so equality also demands that the text was readable. The list
    // length is therefore a multiple of four: index 64 needs 17 digits and gives 68 entries.
    EXPECT_EQ(HexToolKit::indexToBoolList(c.index), HexToolKit::hexStringToBoolList(c.expected, 0));
  }
  EXPECT_EQ(HexToolKit::indexToBoolList(5), boolsAt(8, {5}));
  EXPECT_EQ(HexToolKit::indexToBoolList(64), boolsAt(68, {64}));
  EXPECT_EQ(HexToolKit::indexToBoolList(-1), std::vector<bool>{});
}

// Order and repetition do not matter, because each index sets its bit rather than adding to the
// number: {3, 3} stays "8". {0, 5} gives 1 + 0x20, which is "21".
TEST(HexToolKit, IndexList) {
  constexpr auto min = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::vector<std::int32_t> indexes;
    std::string expected;
  };
  const Case cases[] = {
      {{}, ""},
      {{0}, "1"},
      {{0, 5}, "21"},
      {{5, 0}, "21"},
      {{3, 3}, "8"},
      {{31}, "80000000"},
      {{32}, "100000000"},
      {{0, 64}, "1" + std::string(15, '0') + "1"},
      {{1, 2, 3, 4, 40}, "1000000001E"},
      // A negative index names no appliance: it is skipped, not taken as bit 31.
      {{-1}, ""},
      {{min, -32}, ""},
      {{-1, 3}, "8"},
      {{min, 2}, "4"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.indexes));
    EXPECT_EQ(HexToolKit::indexListToHexString(c.indexes), c.expected);
    const auto list = HexToolKit::indexListToBoolList(c.indexes);
    EXPECT_EQ(list, HexToolKit::hexStringToBoolList(c.expected, 0));
    // Goes through the entire list, padding included, so a stray bit is caught as well as a lost
    // one.
    for (std::size_t i = 0; i < list.size(); ++i) {
      const bool listed = std::find(c.indexes.begin(), c.indexes.end(),
                                    static_cast<std::int32_t>(i)) != c.indexes.end();
      EXPECT_EQ(list[i], listed) << "entry " << i;
    }
  }
  EXPECT_EQ(HexToolKit::indexListToBoolList({3}), boolsAt(4, {3}));
}

TEST(HexToolKit, LargeIndexIsPlacedInFull) {
  // Far past any 32-bit word bound a narrow loop could handle; the text still has one digit per
  // four positions up to the highest index.
  constexpr std::int32_t high = 4'000'003;
  const auto text = HexToolKit::indexListToHexString({high, 1});
  // 4,000,003 is 4 * 1,000,000 + 3, so bit 3 of the digit at place 1,000,000 is set: an 8 followed
  // by a million digits.
  ASSERT_EQ(text.size(), 1'000'001u);
  EXPECT_EQ(text.front(), '8');
  EXPECT_EQ(text.back(), '2');
  // The search starts after the leading 8, so the first other non-zero digit must be the final 2
  // that stands for index 1.
  EXPECT_EQ(text.find_first_not_of('0', 1), text.size() - 1);
  EXPECT_EQ(HexToolKit::indexToHexString(high), "8" + std::string(1'000'000, '0'));
}

TEST(HexToolKit, FormsAgreeOnRandomWords) {
  // The fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937_64 random(20240601);
  for (int round = 0; round < 2000; ++round) {
    // The varying shift covers numbers of all widths, from 64 bits down to one. The remainder
    // keeps it below 64, where shifting would be undefined.
    const std::uint64_t number = random() >> (round % 64);
    SCOPED_TRACE(number);
    const auto list = HexToolKit::longToBoolList(number, 0);
    EXPECT_EQ(HexToolKit::boolListToLong(list), number);
    const auto text = HexToolKit::boolListToHexString(list);
    EXPECT_EQ(HexToolKit::hexStringToULong(text), number);
    std::vector<std::int32_t> indexes;
    for (std::int32_t i = 0; i < 64; ++i) {
      if (((number >> i) & 1U) != 0) {
        indexes.push_back(i);
      }
    }
    // Zero is the one number whose forms differ: its one-entry list gives the text "0", but an
    // empty index list gives empty text.
    if (number != 0) {
      EXPECT_EQ(HexToolKit::indexListToHexString(indexes), text);
    }
    // The text may be shorter than 16 digits, so this adds high false entries, which must leave
    // the number unchanged.
    const auto back = HexToolKit::hexStringToBoolList(text, 64);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(HexToolKit::boolListToLong(*back), number);
  }
}

TEST(HexToolKit, BitStringAndToInt) {
  // The highest entry is written first, so the text reads like a binary number: entries 0 and 1
  // set out of three give "011".
  EXPECT_EQ(HexToolKit::boolListToBitString({true, true, false}), "011");
  EXPECT_EQ(HexToolKit::boolListToBitString({true, false}), "01");
  EXPECT_EQ(HexToolKit::boolListToBitString({}), "");
  EXPECT_EQ(HexToolKit::boolListToBitString(boolsAt(5, {})), "00000");
  static_assert(toInt(true) == 1 && toInt(false) == 0);
}

} // namespace
} // namespace vaxo

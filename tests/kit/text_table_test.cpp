#include <vaxo/kit/text_table.hpp>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo::detail {
namespace {

using namespace std::string_view_literals;

// Every length the words are read differently for (none, 1 to 3, 4 to 7, 8 to 16, beyond), and
// long texts that share their first and last eight bytes, so only the middle tells them apart.
constexpr std::array kTexts{
    "a"sv,
    "ab"sv,
    "abc"sv,
    "abcd"sv,
    "abcdefg"sv,
    "abcdefgh"sv,
    "abcdefghijklmnop"sv,
    "abcdefgh_one_ijklmnop"sv,
    "abcdefgh_two_ijklmnop"sv,
    "sonDimmerSW_3D_1"sv,
    "sonDimmerSW_3D_2"sv,
    "sonLight_1S_433_1527_SC"sv,
    ""sv,
};
constexpr TextTable kTable(kTexts);

// Built when compiling and also looked up then: both ways must read the words alike.
static_assert(kTable.find("abcdefgh_two_ijklmnop") == 8);
static_assert(!kTable.find("abcdefgh_six_ijklmnop"));

TEST(TextTable, FindsEveryTextAtItsPosition) {
  for (std::size_t n = 0; n < kTexts.size(); ++n) {
    // A copy, so that nothing can hinge on the address of the table's own text.
    const std::string text(kTexts[n]);
    EXPECT_EQ(kTable.find(text), n) << text;
  }
}

// The position by a plain search of the list.
std::optional<std::size_t> positionOf(std::string_view text) {
  for (std::size_t n = 0; n < kTexts.size(); ++n) {
    if (kTexts[n] == text) {
      return n;
    }
  }
  return std::nullopt;
}

TEST(TextTable, AnyOtherTextMisses) {
  for (const auto original : kTexts) {
    // Every byte changed in turn, the text cut short at either end, and grown by a NUL.
    std::vector<std::string> near;
    for (std::size_t at = 0; at < original.size(); ++at) {
      near.emplace_back(original);
      near.back()[at] = '#';
    }
    if (!original.empty()) {
      near.emplace_back(original.substr(1));
      near.emplace_back(original.substr(0, original.size() - 1));
    }
    near.push_back(std::string(original) + '\0');
    for (const auto &text : near) {
      EXPECT_EQ(kTable.find(text), positionOf(text)) << text;
    }
  }
}

} // namespace
} // namespace vaxo::detail

#include "kit/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/test_data.hpp"

namespace vaxo::detail {
namespace {

using vaxo::test::bytesFromHex;

std::string appendCodePoint(std::string out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

TEST(TextFromBytes, ReplacesEachMaximalSubpart) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    const char *input;
    std::string expected;
  };
  const Case cases[] = {
      {"E2 82 41", r + "A"},          // truncated three-byte sequence
      {"ED A0 80", r + r + r},        // encoded surrogate
      {"C0 80", r + r},               // overlong NUL
      {"E0 80 80", r + r + r},        // overlong three-byte form
      {"F0 80 80 80", r + r + r + r}, // overlong four-byte form
      {"F0 9F 98", r},                // four-byte sequence cut at the end
      {"F0 9F 98 41", r + "A"},       // ... and cut before ASCII
      {"80", r},                      // lone continuation byte
      {"F4 90 80 80", r + r + r + r}, // above U+10FFFF
      {"F5 80", r + r},               // lead byte that never occurs
      {"FF FE", r + r},
      {"C2", r},
      {"E1 80", r},
      {"61 F1 80 80 E1 80 C2 62 80 63 80 BF 64", "a" + r + r + r + "b" + r + "c" + r + r + "d"},
      {"E0 A0 80", "\xE0\xA0\x80"},        // smallest three-byte code point
      {"ED 9F BF", "\xED\x9F\xBF"},        // just below the surrogates
      {"F4 8F BF BF", "\xF4\x8F\xBF\xBF"}, // U+10FFFF
      {"DF BF 41", "\xDF\xBF"
                   "A"},
      {"80 00 41", r + std::string(1, '\0') + "A"}, // the byte after a stray one is kept
      {"F5 00", r + std::string(1, '\0')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    const auto bytes = bytesFromHex(c.input);
    EXPECT_EQ(textFromBytes(bytes), c.expected);
    // The in-place repair must agree, also where the whole text is one cut-off sequence.
    std::string owned(bytes.begin(), bytes.end());
    mendUtf8(owned);
    EXPECT_EQ(owned, c.expected);
  }
}

TEST(TextFromBytes, KeepsEveryScalarValueAndReplacesEverySurrogate) {
  std::string all;
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp < 0xD800 || cp > 0xDFFF) {
      all = appendCodePoint(std::move(all), cp);
    }
  }
  EXPECT_TRUE(textFromBytes(std::string_view(all)) == all);

  for (std::uint32_t cp = 0xD800; cp <= 0xDFFF; cp += 0x7F) {
    SCOPED_TRACE(cp);
    EXPECT_EQ(textFromBytes(std::string_view(appendCodePoint({}, cp))),
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  }
}

TEST(TextFromBytes, OutputIsAlwaysWellFormed) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(round));
    for (auto &b : bytes) {
      // Bias towards the interesting high half so sequences form often.
      b = static_cast<std::uint8_t>(byte(rng) | (round % 2 == 0 ? 0x80 : 0));
    }
    const std::string once = textFromBytes(bytes);
    EXPECT_EQ(textFromBytes(std::string_view(once)), once);
    std::string owned(bytes.begin(), bytes.end());
    mendUtf8(owned);
    EXPECT_EQ(owned, once);
  }
}

TEST(NextUtf8Run, TellsTextFromBadAndCutSequences) {
  using Kind = Utf8Run::Kind;
  struct Case {
    const char *input;
    Kind kind;
    std::size_t length;
  };
  const Case cases[] = {
      {"41 C2 80 42 E2 82", Kind::WellFormed, 4}, // up to the sequence that is cut
      {"E2 82", Kind::Truncated, 2},
      {"F0 9F 98", Kind::Truncated, 3},
      {"E2 41", Kind::IllFormed, 1},
      {"ED A0 80", Kind::IllFormed, 1}, // a surrogate fails at its second byte
      {"F5", Kind::IllFormed, 1},       // never a lead, even at the end
      {"80", Kind::IllFormed, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    const auto bytes = bytesFromHex(c.input);
    const auto run =
        nextUtf8Run(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    EXPECT_EQ(run.kind, c.kind);
    EXPECT_EQ(run.length, c.length);
  }
}

} // namespace
} // namespace vaxo::detail

/*
 * Checks how a three-part version is read from text, written back and ordered. The reader is
 * judged by what getString gives afterwards, while the ordering cases fill the fields directly and
 * so do not depend on the reader.
 */
#include <vaxo/protocol/firmware_version.hpp>

#include <gtest/gtest.h>

namespace vaxo {
namespace {

FirmwareVersion version(std::int32_t major, std::int32_t minor, std::int32_t build) {
  FirmwareVersion v;
  v.major = major;
  v.minor = minor;
  v.build = build;
  return v;
}

TEST(FirmwareVersion, StartsAtZero) { EXPECT_EQ(FirmwareVersion{}.getString(), "0.0.0"); }

TEST(FirmwareVersion, ReadsEachPartOnItsOwn) {
  struct Case {
    const char *text;
    const char *written; // starting from 9.9.9, so an untouched field shows
  };
  const Case cases[] = {
      {"1.2.3", "1.2.3"},
      {"01.2.3", "1.2.3"},
      {"+1.-2.3", "1.-2.3"},
      {"-2147483648.2147483647.0", "-2147483648.2147483647.0"},
      {"1.x.3", "1.9.3"},
      {"1..3", "1.9.3"},
      {"2147483648.0.0", "9.0.0"},
      {"99999999999999999999.-0.1-2", "9.0.9"},
      {" 1.2 .3", "9.9.3"},
      {"+-1.+.3a", "9.9.9"},
      {"1.2", "9.9.9"},
      {"1.2.3.4", "9.9.9"},
      {"1.2.3.", "9.9.9"},
      {"", "9.9.9"},
      {"..", "9.9.9"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    auto v = version(9, 9, 9);
    v.initialFromString(c.text);
    EXPECT_EQ(v.getString(), c.written);
  }
}

TEST(FirmwareVersion, IsNewerThanComparesPartsInOrder) {
  struct Case {
    FirmwareVersion self;
    FirmwareVersion other;
    bool newer;
  };
  // The first part that differs decides, as a signed number: 1.10.0 beats 1.9.9 because 10 > 9.
  // Equal versions are not newer.
  const Case cases[] = {
      {version(1, 10, 0), version(1, 9, 9), true}, {version(2, 0, 0), version(1, 99, 99), true},
      {version(1, 2, 4), version(1, 2, 3), true},  {version(1, 2, 3), version(1, 2, 3), false},
      {version(1, 2, 3), version(1, 2, 4), false}, {version(-1, 0, 0), version(0, 0, 0), false},
      {version(0, 0, 0), version(-1, 5, 5), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.self.getString() + " vs " + c.other.getString());
    EXPECT_EQ(c.self.isNewerThan(c.other), c.newer);
  }
}

} // namespace
} // namespace vaxo

/*
 * Checks that the four versions have the same position and raw number, 0 to 3, and that the
 * neighbours 4 and -1 give no version.
 */
#include <vaxo/protocol/protocol_version.hpp>

#include <gtest/gtest.h>

namespace vaxo {
namespace {

TEST(ProtocolVersion, Table) {
  // Asserted first, because the loop indexes up to 3.
  ASSERT_EQ(values<ProtocolVersion>().size(), 4u);
  for (std::int32_t i = 0; i < 4; ++i) {
    const auto v = values<ProtocolVersion>()[static_cast<std::size_t>(i)];
    EXPECT_EQ(ordinal(v), i);
    EXPECT_EQ(raw(v), i);
    EXPECT_EQ(fromRaw<ProtocolVersion>(i), v);
  }
  EXPECT_EQ(name(ProtocolVersion::V2), "V2");
  EXPECT_EQ(fromRaw<ProtocolVersion>(4), std::nullopt);
  EXPECT_EQ(fromRaw<ProtocolVersion>(-1), std::nullopt);
}

} // namespace
} // namespace vaxo

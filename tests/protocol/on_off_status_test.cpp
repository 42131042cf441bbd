/*
 * Pins the four status names to raw values 0 to 3 and checks that their neighbours, 4 and -1, give
 * no status.
 */
#include <vaxo/protocol/on_off_status.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

namespace vaxo {
namespace {

TEST(OnOffStatus, Table) {
  test::expectEnumTable<OnOffStatus>({
      {"Off", 0},
      {"On", 1},
      {"Follow", 2},
      {"Reserve", 3},
  });
}

TEST(OnOffStatus, UnknownRaw) {
  for (const std::int32_t miss : {4, -1}) {
    EXPECT_EQ(fromRaw<OnOffStatus>(miss), std::nullopt);
  }
}

} // namespace
} // namespace vaxo

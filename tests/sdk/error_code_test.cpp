/*
 * Pins error codes to their raw numbers and checks that fromRaw yields nullopt for a number no
 * code has.
 */
#include <vaxo/sdk/error_code.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

namespace vaxo {
namespace {

TEST(ErrorCode, Table) {
  test::expectEnumTable<ErrorCode>({
      {"NoError", 0},
      {"TimerReachMax", 1},
      {"TimerNotExist", 2},
      {"DeviceAmountReachMax", 11},
  });
}

TEST(ErrorCode, CodesThatNameNoEntry) {
  // 3 and 12 each follow a listed code; -1 is negative.
  for (const std::int32_t miss : {3, 12, -1}) {
    EXPECT_EQ(fromRaw<ErrorCode>(miss), std::nullopt) << miss;
  }
}

} // namespace
} // namespace vaxo

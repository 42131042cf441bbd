/*
 * Checks that DefaultAction maps its four names to the values 1 to 4 and that fromRaw gives
 * nullopt for 0, 5 and -1.
 */
#include <vaxo/sdk/default_action.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

namespace vaxo {
namespace {

TEST(DefaultAction, Table) {
  test::expectEnumTable<DefaultAction>({
      {"Alarm", 1},
      {"AppPushNotification", 2},
      {"PhoneMessage", 3},
      {"PhoneCall", 4},
  });
}

TEST(DefaultAction, BitsThatNameNoEntry) {
  for (const std::int32_t miss : {0, 5, -1}) {
    EXPECT_EQ(fromRaw<DefaultAction>(miss), std::nullopt) << miss;
  }
}

} // namespace
} // namespace vaxo

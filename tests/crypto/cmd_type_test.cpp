/*
 * Pins the names and numbers of CmdType and the type given to each command. The numbers also
 * travel as cmdType in the L1 and L2 envelopes, where login is 7.
 */
#include <vaxo/crypto/cmd_type.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

namespace vaxo {
namespace {

TEST(CmdType, Table) {
  test::expectEnumTable<CmdType>({{"ControllerToServer", 1},
                                  {"ControllerToApp", 2},
                                  {"AppToController", 3},
                                  {"AppToServer", 4},
                                  {"ServerToController", 5},
                                  {"ServerToApp", 6},
                                  {"Login", 7}});
  static_assert(!VaxoLookupEnum<CmdType>);
}

TEST(CmdType, OnlyLoginIsNotAppToController) {
  // Runs over what values<Cmd>() yields, so added commands are checked too.
  for (const Cmd cmd : values<Cmd>()) {
    SCOPED_TRACE(name(cmd));
    EXPECT_EQ(getCmdType(cmd), cmd == Cmd::Login ? CmdType::Login : CmdType::AppToController);
  }
}

} // namespace
} // namespace vaxo

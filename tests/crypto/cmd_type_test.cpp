#include <vaxo/crypto/cmd_type.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace vaxo {
namespace {

TEST(CmdType, Table) {
  struct Row {
    CmdType value;
    std::string_view name;
    std::int32_t raw;
  };
  const Row rows[] = {
      {CmdType::ControllerToServer, "ControllerToServer", 1},
      {CmdType::ControllerToApp, "ControllerToApp", 2},
      {CmdType::AppToController, "AppToController", 3},
      {CmdType::AppToServer, "AppToServer", 4},
      {CmdType::ServerToController, "ServerToController", 5},
      {CmdType::ServerToApp, "ServerToApp", 6},
      {CmdType::Login, "Login", 7},
  };
  const auto all = values<CmdType>();
  ASSERT_EQ(all.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(all[i], rows[i].value);
    EXPECT_EQ(ordinal(rows[i].value), static_cast<std::int32_t>(i));
    EXPECT_EQ(name(rows[i].value), rows[i].name);
    EXPECT_EQ(raw(rows[i].value), rows[i].raw);
  }
  static_assert(!VaxoLookupEnum<CmdType>);
}

TEST(CmdType, OnlyLoginIsNotAppToController) {
  for (const Cmd cmd : values<Cmd>()) {
    SCOPED_TRACE(name(cmd));
    EXPECT_EQ(getCmdType(cmd), cmd == Cmd::Login ? CmdType::Login : CmdType::AppToController);
  }
}

} // namespace
} // namespace vaxo

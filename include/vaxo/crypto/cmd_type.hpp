#pragma once

#include <vaxo/kit/enumeration.hpp>
#include <vaxo/protocol/cmd.hpp>

namespace vaxo {

// The direction of a message, written as "cmdType" into the envelopes (the controller is the
// gateway). Only AppToController and Login are ever written; nothing reads the value back, so
// there is no lookup by raw value.
#define VAXO_CMD_TYPE_ENTRIES(X)                                                                   \
  X(ControllerToServer, 1)                                                                         \
  X(ControllerToApp, 2)                                                                            \
  X(AppToController, 3)                                                                            \
  X(AppToServer, 4)                                                                                \
  X(ServerToController, 5)                                                                         \
  X(ServerToApp, 6)                                                                                \
  X(Login, 7)
VAXO_ENUM_WITH_RAW(CmdType, std::int32_t, false, VAXO_CMD_TYPE_ENTRIES);
#undef VAXO_CMD_TYPE_ENTRIES

// Login for the login command, AppToController for every other one (answers included).
constexpr CmdType getCmdType(Cmd cmd) noexcept {
  return cmd == Cmd::Login ? CmdType::Login : CmdType::AppToController;
}

} // namespace vaxo

#pragma once

#include <vaxo/protocol/cmd.hpp>
#include <vaxo/protocol/firmware_version.hpp>
#include <vaxo/protocol/protocol_content.hpp>
#include <vaxo/sdk/error_code.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace vaxo {

// The header of one message: who sent it, which command it answers, and the gateway's failure
// code. The other header keys stay in the content. Compared by identity.
class BaseInfo {
public:
  explicit BaseInfo(const ProtocolContent::BaseContent &baseContent);

  std::optional<std::string> sn;
  std::optional<Cmd> cmd;
  std::optional<std::int64_t> seq;
  std::optional<FirmwareVersion> fwVersion;
  // The failure code when this library names it; NoError both without a failure and for a code
  // it does not name, so read `failure` to tell those two apart.
  ErrorCode errorCode = ErrorCode::NoError;
  // The message's "failure" as it came, named or not; absent when the message has none.
  std::optional<std::int32_t> failure;
};

} // namespace vaxo

#pragma once

// A frozen result that carries only a message header, as the receive path hands it to the
// response callbacks.

#include <vaxo/sdk/parser_result.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vaxo::test {

inline std::shared_ptr<const ParserResult>
answerOf(std::optional<std::string> sn, std::optional<Cmd> cmd, std::optional<std::int64_t> seq) {
  ProtocolContent content;
  auto &base = content.baseContent.emplace();
  base.sn = std::move(sn);
  base.cmd = cmd;
  base.seq = seq;
  return ParserResult(content).freezeSelf();
}

} // namespace vaxo::test

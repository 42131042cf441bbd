#pragma once

// Reading a builder's output back in tests: the body inside the frame, the body opened from its
// L1 envelope, the drawn sequence number, and golden texts in which "{seq}" stands for it.

#include <vaxo/protocol/protocol_version.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vaxo::test {

// The text between "$$$" and "###"; a test failure (and the whole text) for any other shape.
std::string frameBody(std::string_view framed);

// The command JSON of a framed command of any version: for V2 the body is opened from its L1
// envelope, after checking that the envelope repeats the command's serial and seq.
std::string commandJson(std::string_view framed, ProtocolVersion protocolVersion);

// The "seq" member of a command JSON text.
std::int64_t seqOf(std::string_view commandJson);

// `golden` with every "{seq}" replaced by the number.
std::string withSeq(std::string_view golden, std::int64_t seq);

// One row of a builder's golden table: the builder called for a given protocol version, and the
// exact command JSON it must give, with "{seq}" standing for the drawn sequence number and
// "{time}" for the clock-read "time" member (whose value the row's own test checks).
struct GoldenCommand {
  const char *what;
  std::function<std::string(ProtocolVersion)> build;
  const char *json;
};

// Checks every row in every protocol version: V0, V1 and V3 frame the command JSON itself, V2
// carries it in an L1 envelope that opens to the same text.
void expectGoldenInEveryVersion(std::span<const GoldenCommand> rows);

} // namespace vaxo::test

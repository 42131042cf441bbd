#pragma once

// Reading a builder's output back in tests: the body inside the frame, the body opened from its
// L1 envelope, the drawn sequence number, and golden texts in which "{seq}" stands for it.

#include <vaxo/protocol/protocol_version.hpp>

#include <cstdint>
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

} // namespace vaxo::test

#pragma once

// The L1 envelope of a command whose "sn", "seq" and "cmd" the caller already holds, such as a
// command a builder has just written: the same envelope L1DataCryptor::encode gives for that
// text, without reading the text back. Either form can place the envelope between two given
// texts, so that a caller framing it builds the whole message in one string.

#include <vaxo/protocol/cmd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vaxo::detail {

// `before`, the envelope of `commandText` and `after`, in one string. `commandText` must be the
// command whose "sn", "seq" and "cmd" are `sn`, `seq` and `cmd`; it is enciphered where it lies,
// so the caller's text is overwritten. `fixedPiece` is the L1_KEY_FIX_PART setting. Raises
// std::invalid_argument, before the text is touched, for a serial whose last five characters are
// not ASCII.
std::string l1Envelope(std::span<char> commandText, std::string_view sn, std::int64_t seq, Cmd cmd,
                       std::string_view fixedPiece, std::string_view before,
                       std::string_view after);

// L1DataCryptor::encode with `before` and `after` around the envelope, under the same rules.
std::optional<std::string> l1Encode(std::string_view commandText, std::string_view before,
                                    std::string_view after);

} // namespace vaxo::detail

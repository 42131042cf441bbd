#pragma once

// The L1 envelope of a command whose "sn", "seq" and "cmd" the caller already holds, such as a
// command a builder has just written: the same envelope L1DataCryptor::encode gives for that
// text, without reading the text back.

#include <vaxo/protocol/cmd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace vaxo::detail {

// `commandText` must be the command whose "sn", "seq" and "cmd" are `sn`, `seq` and `cmd`;
// `fixedPiece` is the L1_KEY_FIX_PART setting. Raises std::invalid_argument for a serial whose
// last five characters are not ASCII.
std::string l1Envelope(std::string_view commandText, std::string sn, std::int64_t seq, Cmd cmd,
                       std::string_view fixedPiece);

} // namespace vaxo::detail

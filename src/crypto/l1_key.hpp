#pragma once

// The per-message RC4 key of the L1 envelope, built from the fixed piece shared with the
// gateway, five characters of the gateway serial and six of the sequence number.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vaxo::detail {

// The last five characters of a serial of six or more, else the serial with "0" added in
// front up to five. Raises std::invalid_argument when the part holds a byte outside ASCII:
// such a part cannot enter the key one byte per character.
std::string l1SerialPart(std::string_view sn);

// seq modulo 1,000,000 with six digits for seq >= 0; a negative seq keeps its sign and is cut
// to its first six characters when longer (for example "0000-5", "-12345").
std::string l1SequencePart(std::int64_t seq);

// Fixed 1, serial 1, sequence 1, fixed 2, ... fixed 5, serial 5, sequence 5, sequence 6.
// `fixedPiece` is the five-character setting.
std::array<std::uint8_t, 16> l1Key(std::string_view fixedPiece, std::string_view sn,
                                   std::int64_t seq);

} // namespace vaxo::detail

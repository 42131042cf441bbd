#pragma once

// The conversion behind HexToolKit::hexStringToBoolList, writing into a list the caller has
// already placed, so that a reader fills its field without a temporary list.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vaxo::detail {

// Sets entry 4k+j of `bits` for bit j of the k-th digit from the end of `hex`; `bits` holds at
// least 4 * hex.size() entries, all false. For a character that is no hex digit: false, and the
// kit's diagnostic line on standard output (`bits` may then hold some set entries).
bool setHexBits(std::string_view hex, std::vector<bool> &bits);

// The low 64 bits of the number `hex` writes (its last sixteen digits). For a character anywhere
// in it that is no hex digit: none, and the same diagnostic line.
std::optional<std::uint64_t> lowHexWord(std::string_view hex);

} // namespace vaxo::detail

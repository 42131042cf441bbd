#pragma once

// The conversion behind HexToolKit::hexStringToBoolList, writing into a list the caller has
// already placed, so that a reader fills its field without a temporary list.

#include <string_view>
#include <vector>

namespace vaxo::detail {

// Sets entry 4k+j of `bits` for bit j of the k-th digit from the end of `hex`; `bits` holds at
// least 4 * hex.size() entries, all false. For a character that is no hex digit: false, and the
// kit's diagnostic line on standard output (`bits` may then hold some set entries).
bool setHexBits(std::string_view hex, std::vector<bool> &bits);

} // namespace vaxo::detail

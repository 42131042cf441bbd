#pragma once

// The conversions behind HexToolKit's lists, writing into a list the caller has already placed,
// so that a reader fills its field without a temporary list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vaxo::detail {

// Sets entry 4k+j of `bits` for bit j of the k-th digit from the end of `hex`; `bits` holds at
// least 4 * hex.size() entries, all false. For a character that is no hex digit: false, and the
// kit's diagnostic line on standard output (`bits` may then hold some set entries).
bool setHexBits(std::string_view hex, std::vector<bool> &bits);

// The number `hex` spells, read as setHexBits reads it (no sign, any count of digits; the empty
// text is 0), with `fits` false when it needs more than 64 bits (`value` then holds its low 64
// bits). A character that is no hex digit gives no value and the same diagnostic line.
struct HexNumber {
  std::uint64_t value = 0;
  bool fits = true;
};
std::optional<HexNumber> readHexNumber(std::string_view hex);

// The size of HexToolKit::longToBoolList(number, expectLength).
std::size_t boolListSize(std::uint64_t number, std::int32_t expectLength) noexcept;

// Sets entry `at` + i of `bits` for every bit i set in `word`; `bits` is long enough.
void setWordBits(std::uint64_t word, std::vector<bool> &bits, std::size_t at) noexcept;

// longToBoolList(low, 32) with longToBoolList(high, 32) inserted at entry 32: bits 0 to 31 of
// `low`, then those of `high`, then the bits of `low` from 32 on, as the records that carry 64
// user actions in two numbers keep them.
std::vector<bool> joinedBoolList(std::uint64_t low, std::uint64_t high);

} // namespace vaxo::detail

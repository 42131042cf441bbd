#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo {

// Conversions between the four forms in which a set of numbered items (appliances, triggers,
// actions, weekdays) travels: hex mask text, Boolean lists, index lists and 64-bit words. In
// every form item i is bit i. Masks are written in upper case without leading zeros; the readers
// take either case. Only ASCII "0"-"9", "a"-"f" and "A"-"F" are digits.
struct HexToolKit {
  HexToolKit() = delete;

  // Entry 4k+j is bit j of the k-th digit counted from the end; padded with false entries up to
  // `expectLength`, never cut. No list, and one diagnostic line on standard output, when a
  // character is not a hex digit.
  static std::optional<std::vector<bool>> hexStringToBoolList(std::string_view hexString,
                                                              std::int32_t expectLength);

  // Upper case without leading zeros, except that one to four false entries give "0" (five or
  // more give the empty text).
  static std::string boolListToHexString(const std::vector<bool> &boolList);

  // At most one leading "+"; no value for no digits, any other character, or a value above
  // 2^64 - 1. Leading zeros are allowed.
  static std::optional<std::uint64_t> hexStringToULong(std::string_view hexString) noexcept;

  // Ends at the highest set bit, padded with false entries up to `expectLength`; never empty.
  static std::vector<bool> longToBoolList(std::uint64_t number, std::int32_t expectLength);

  // Entries 0 to 63; any further entries are ignored.
  static std::uint64_t boolListToLong(const std::vector<bool> &boolList) noexcept;

  // The mask of one item; empty for a negative index, which names no item.
  static std::string indexToHexString(std::int32_t index);
  static std::vector<bool> indexToBoolList(std::int32_t index);

  // The mask of several items; order and repetition do not matter, negative indexes are skipped.
  // The list form has four entries per digit of the text form.
  static std::string indexListToHexString(const std::vector<std::int32_t> &indexList);
  static std::vector<bool> indexListToBoolList(const std::vector<std::int32_t> &indexList);

  // "1" and "0", the last entry first, so it reads most significant first.
  static std::string boolListToBitString(const std::vector<bool> &boolList);
};

constexpr std::int32_t toInt(bool value) noexcept { return value ? 1 : 0; }

} // namespace vaxo

#include <vaxo/kit/hex_tool_kit.hpp>

#include "kit/exception_line.hpp"
#include "kit/hex_bits.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <stdexcept>

namespace vaxo {
namespace {

constexpr std::string_view kUpperDigits = "0123456789ABCDEF";

// Explicit ASCII ranges: no locale, and a byte above 0x7F (a negative char) is simply no digit.
constexpr std::optional<unsigned> hexDigitValue(char c) noexcept {
  if (c >= '0' && c <= '9') {
    return static_cast<unsigned>(c - '0');
  }
  if (c >= 'a' && c <= 'f') {
    return static_cast<unsigned>(c - 'a' + 10);
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<unsigned>(c - 'A' + 10);
  }
  return std::nullopt;
}

// The same as a table, for the loops over whole texts; -1 for no digit.
constexpr std::array<std::int8_t, 256> kDigitValues = [] {
  std::array<std::int8_t, 256> values{};
  for (std::size_t c = 0; c < values.size(); ++c) {
    const auto value = hexDigitValue(static_cast<char>(c));
    values[c] = value ? static_cast<std::int8_t>(*value) : std::int8_t{-1};
  }
  return values;
}();

// The library's one exception line, for the number-format error this reader does not raise.
// The received text is left out of it: it may be anything the peer sent.
void reportBadDigit() {
  detail::printExceptionLine(std::invalid_argument("hexStringToBoolList: not a hexadecimal digit"));
}

std::size_t paddedSize(std::size_t size, std::int32_t expectLength) {
  return expectLength > 0 ? std::max(size, static_cast<std::size_t>(expectLength)) : size;
}

// The highest non-negative index, or none when the list holds none.
std::optional<std::int32_t> highestIndex(const std::vector<std::int32_t> &indexList) {
  std::optional<std::int32_t> highest;
  for (const auto index : indexList) {
    if (index >= 0 && (!highest || index > *highest)) {
      highest = index;
    }
  }
  return highest;
}

} // namespace

namespace detail {

namespace {

// Index is the type of bit positions: a 32-bit one, where the text is short enough, spares the
// signed arithmetic that locating a bit of a std::vector<bool> otherwise costs.
template <class Index> bool setHexBitsAs(std::string_view hex, std::vector<bool> &bits) {
  // Sixteen digits at a time, from the end, make one word; only its set bits are then written.
  Index bit = 0;
  for (std::size_t end = hex.size(); end > 0;) {
    const std::size_t begin = end > 16 ? end - 16 : 0;
    std::uint64_t word = 0;
    for (std::size_t k = begin; k < end; ++k) {
      const std::int8_t value = kDigitValues[static_cast<unsigned char>(hex[k])];
      if (value < 0) {
        reportBadDigit();
        return false;
      }
      word = word << 4 | static_cast<std::uint64_t>(value);
    }
    for (; word != 0; word &= word - 1) {
      bits[bit + static_cast<Index>(std::countr_zero(word))] = true;
    }
    bit += static_cast<Index>(4 * (end - begin));
    end = begin;
  }
  return true;
}

} // namespace

bool setHexBits(std::string_view hex, std::vector<bool> &bits) {
  return hex.size() < (std::size_t{1} << 28) ? setHexBitsAs<std::uint32_t>(hex, bits)
                                             : setHexBitsAs<std::size_t>(hex, bits);
}

std::optional<std::uint64_t> lowHexWord(std::string_view hex) {
  std::uint64_t word = 0;
  for (const char c : hex) {
    const std::int8_t value = kDigitValues[static_cast<unsigned char>(c)];
    if (value < 0) {
      reportBadDigit();
      return std::nullopt;
    }
    word = word << 4 | static_cast<std::uint64_t>(value);
  }
  return word;
}

} // namespace detail

std::optional<std::vector<bool>> HexToolKit::hexStringToBoolList(std::string_view hexString,
                                                                 std::int32_t expectLength) {
  std::optional<std::vector<bool>> out(std::in_place,
                                       paddedSize(4 * hexString.size(), expectLength), false);
  if (!detail::setHexBits(hexString, *out)) {
    out.reset();
  }
  return out;
}

std::string HexToolKit::boolListToHexString(const std::vector<bool> &boolList) {
  const std::size_t groups = (boolList.size() + 3) / 4;
  std::string out(groups, '0');
  for (std::size_t i = 0; i < boolList.size(); ++i) {
    if (boolList[i]) {
      auto &digit = out[groups - 1 - i / 4];
      const auto value = *hexDigitValue(digit) | (1U << (i % 4));
      digit = kUpperDigits[value];
    }
  }
  // A lone "0" stays; two or more zeros vanish entirely, as the gateway expects.
  if (out.size() > 1) {
    out.erase(0, out.find_first_not_of('0'));
  }
  return out;
}

std::optional<std::uint64_t> HexToolKit::hexStringToULong(std::string_view hexString) noexcept {
  if (!hexString.empty() && hexString.front() == '+') {
    hexString.remove_prefix(1);
  }
  if (hexString.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const char c : hexString) {
    const auto digit = hexDigitValue(c);
    if (!digit || (value >> 60) != 0) {
      return std::nullopt;
    }
    value = (value << 4) | *digit;
  }
  return value;
}

std::vector<bool> HexToolKit::longToBoolList(std::uint64_t number, std::int32_t expectLength) {
  std::vector<bool> out;
  for (; number != 0; number >>= 1) {
    out.push_back((number & 1U) != 0);
  }
  out.resize(paddedSize(out.size(), expectLength), false);
  if (out.empty()) {
    out.push_back(false);
  }
  return out;
}

std::uint64_t HexToolKit::boolListToLong(const std::vector<bool> &boolList) noexcept {
  std::uint64_t value = 0;
  const std::size_t used = std::min<std::size_t>(boolList.size(), 64);
  for (std::size_t i = 0; i < used; ++i) {
    if (boolList[i]) {
      value |= std::uint64_t{1} << i;
    }
  }
  return value;
}

std::string HexToolKit::indexToHexString(std::int32_t index) {
  if (index < 0) {
    return {};
  }
  const auto position = static_cast<std::size_t>(index);
  std::string out(position / 4 + 1, '0');
  out.front() = kUpperDigits[1U << (position % 4)];
  return out;
}

std::vector<bool> HexToolKit::indexToBoolList(std::int32_t index) {
  return indexListToBoolList({index});
}

std::string HexToolKit::indexListToHexString(const std::vector<std::int32_t> &indexList) {
  const auto highest = highestIndex(indexList);
  if (!highest) {
    return {};
  }
  // Sized from the highest index in 64-bit arithmetic, so every index up to 2^31 - 1 is placed.
  const std::size_t digits = static_cast<std::size_t>(*highest) / 4 + 1;
  std::string out(digits, '0');
  for (const auto index : indexList) {
    if (index >= 0) {
      const auto position = static_cast<std::size_t>(index);
      auto &digit = out[digits - 1 - position / 4];
      digit = kUpperDigits[*hexDigitValue(digit) | (1U << (position % 4))];
    }
  }
  return out;
}

std::vector<bool> HexToolKit::indexListToBoolList(const std::vector<std::int32_t> &indexList) {
  const auto highest = highestIndex(indexList);
  if (!highest) {
    return {};
  }
  std::vector<bool> out(4 * (static_cast<std::size_t>(*highest) / 4 + 1), false);
  for (const auto index : indexList) {
    if (index >= 0) {
      out[static_cast<std::size_t>(index)] = true;
    }
  }
  return out;
}

std::string HexToolKit::boolListToBitString(const std::vector<bool> &boolList) {
  std::string out;
  out.reserve(boolList.size());
  for (auto it = boolList.rbegin(); it != boolList.rend(); ++it) {
    out.push_back(*it ? '1' : '0');
  }
  return out;
}

} // namespace vaxo

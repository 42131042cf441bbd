#pragma once

// Small builders of test inputs shared by several test files.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vaxo::test {

// A Boolean list of `size` entries, true exactly at the positions given.
inline std::vector<bool> boolsAt(std::size_t size, std::initializer_list<std::size_t> trueAt) {
  std::vector<bool> out(size, false);
  for (const auto i : trueAt) {
    out.at(i) = true;
  }
  return out;
}

// Bytes written as pairs of hexadecimal digits, either case; blanks between pairs are skipped.
inline std::vector<std::uint8_t> bytesFromHex(std::string_view hex) {
  const auto nibble = [](char c) {
    if (c >= '0' && c <= '9') {
      return c - '0';
    }
    return (c | 0x20) - 'a' + 10;
  };
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    i += 2;
  }
  return out;
}

} // namespace vaxo::test

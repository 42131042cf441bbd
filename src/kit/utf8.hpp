#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vaxo::detail {

// The UTF-8 bytes of a text, as a view; nothing is copied.
inline std::span<const std::uint8_t> bytesOf(std::string_view text) noexcept {
  return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

// Whether every byte is below 0x80. One OR over the whole text instead of an early exit: the
// compiler turns it into wide loads.
inline bool isAscii(std::string_view text) noexcept {
  unsigned char bits = 0;
  for (const char c : text) {
    bits |= static_cast<unsigned char>(c);
  }
  return bits < 0x80u;
}

// Text from bytes: well-formed UTF-8 is copied unchanged; every maximal subpart of an ill-formed
// sequence (overlongs, surrogates and code points above U+10FFFF included) becomes one U+FFFD.
// Callers that assemble text from several chunks must join them first: a sequence cut at a chunk
// boundary would otherwise turn into replacement characters.
std::string textFromBytes(std::span<const std::uint8_t> bytes);
std::string textFromBytes(std::string_view bytes);

} // namespace vaxo::detail

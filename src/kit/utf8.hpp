#pragma once

#include <cstddef>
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
// The same text appended to `out`.
void appendTextFromBytes(std::string &out, std::string_view bytes);
// The same repair on text the caller owns: well-formed text (the usual case) is left where it
// is, so nothing is copied.
void mendUtf8(std::string &text);

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// One step of the repair, for callers that repair text as it arrives: the front of the bytes is
// a run of well-formed text (kept as it is), one maximal ill-formed subpart (one U+FFFD), or a
// sequence that is well-formed so far but cut off by the end of the bytes, which further bytes
// may complete (one U+FFFD when none follow).
struct Utf8Run {
  enum class Kind { WellFormed, IllFormed, Truncated };
  Kind kind;
  std::size_t length; // at least 1 for non-empty bytes
};
Utf8Run nextUtf8Run(std::string_view bytes) noexcept;

} // namespace vaxo::detail

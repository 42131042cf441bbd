#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo::detail {

// The length of the padded Base64 text of `n` bytes.
constexpr std::size_t base64EncodedSize(std::size_t n) noexcept { return (n + 2) / 3 * 4; }

// An upper bound on the bytes that `n` characters of Base64 decode to (padding only makes the
// result shorter).
constexpr std::size_t base64MaxDecodedSize(std::size_t n) noexcept {
  const std::size_t rest = n % 4;
  return n / 4 * 3 + (rest >= 2 ? rest - 1 : 0);
}

// Base64 text of arbitrary bytes, without the detour through a byte vector.
std::string base64EncodeToText(std::span<const std::uint8_t> src);

// The padded Base64 text of `src` written to `out`, which holds base64EncodedSize(src.size())
// characters, for callers that place the text themselves.
void base64EncodeInto(std::span<const std::uint8_t> src, char *out) noexcept;

// The strict decoder of Base64::Decoder writing to `out`, which holds
// base64MaxDecodedSize(src.size()) bytes; gives the number of bytes written. Raises the
// decoder's std::invalid_argument, and `out` may then hold part of the data.
std::size_t base64DecodeInto(std::span<const std::uint8_t> src, std::uint8_t *out);

// Never throws on malformed input, for paths that must not fail on damaged data: alphabet
// characters are decoded, any other byte is skipped, the first "=" ends the data and a trailing
// single character is dropped. On every input the strict decoder accepts it gives exactly the
// strict decoder's bytes.
std::vector<std::uint8_t> base64DecodeLenient(std::span<const std::uint8_t> src);
std::vector<std::uint8_t> base64DecodeLenient(std::string_view src);
// The same written to `out`, which holds base64MaxDecodedSize(src.size()) bytes; gives the
// number of bytes written.
std::size_t base64DecodeLenientInto(std::span<const std::uint8_t> src, std::uint8_t *out) noexcept;

} // namespace vaxo::detail

#include <vaxo/crypto/base64.hpp>

#include "crypto/base64_internal.hpp"
#include "kit/utf8.hpp"

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace vaxo {
namespace {

constexpr std::int8_t kPad = -2;
constexpr std::int8_t kIllegal = -1;

constexpr std::array<std::int8_t, 256> makeValues() {
  std::array<std::int8_t, 256> values{};
  values.fill(kIllegal);
  for (std::size_t v = 0; v < Base64::Encoder::toBase64.size(); ++v) {
    values[static_cast<std::uint8_t>(Base64::Encoder::toBase64[v])] = static_cast<std::int8_t>(v);
  }
  values['='] = kPad;
  return values;
}

constexpr std::array<std::int8_t, 256> kValues = makeValues();

// One table per place in a group holds the character's bits already shifted into place, so a whole
// group decodes with four loads and three ORs. Anything outside the alphabet, "=" included, sets
// the top bit and sends the group to the careful path.
constexpr std::uint32_t kBadGroup = 0x80000000u;

constexpr std::array<std::uint32_t, 256> makeShifted(unsigned shift) {
  std::array<std::uint32_t, 256> table{};
  for (std::size_t b = 0; b < 256; ++b) {
    table[b] = kValues[b] < 0 ? kBadGroup : static_cast<std::uint32_t>(kValues[b]) << shift;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kPlace0 = makeShifted(18);
constexpr std::array<std::uint32_t, 256> kPlace1 = makeShifted(12);
constexpr std::array<std::uint32_t, 256> kPlace2 = makeShifted(6);
constexpr std::array<std::uint32_t, 256> kPlace3 = makeShifted(0);

// Two alphabet characters per 12 bits of input halve the lookups of the encoder. Each entry holds
// the two characters in memory order, so entries can be assembled into a word and stored at once.
constexpr std::array<std::uint16_t, 4096> makePairs() {
  std::array<std::uint16_t, 4096> pairs{};
  for (std::size_t v = 0; v < pairs.size(); ++v) {
    const auto first = static_cast<std::uint8_t>(Base64::Encoder::toBase64[v >> 6]);
    const auto second = static_cast<std::uint8_t>(Base64::Encoder::toBase64[v & 0x3F]);
    pairs[v] = std::endian::native == std::endian::little
                   ? static_cast<std::uint16_t>(first | second << 8)
                   : static_cast<std::uint16_t>(first << 8 | second);
  }
  return pairs;
}

constexpr std::array<std::uint16_t, 4096> kPairs = makePairs();

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::uint64_t loadBigEndian64(const std::uint8_t *p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return kLittleEndian ? __builtin_bswap64(word) : word;
}

void storeBigEndian64(std::uint8_t *p, std::uint64_t word) {
  word = kLittleEndian ? __builtin_bswap64(word) : word;
  std::memcpy(p, &word, sizeof word);
}

void encodeInto(const std::uint8_t *src, std::size_t n, char *out) noexcept {
  std::size_t pos = 0;
  // Six input bytes make eight characters: one word load, four pair lookups, one word store. The
  // load reads two bytes ahead, so it stops eight bytes before the end.
  for (; pos + 8 <= n; pos += 6) {
    const std::uint64_t w = loadBigEndian64(src + pos);
    const std::uint64_t p0 = kPairs[w >> 52];
    const std::uint64_t p1 = kPairs[(w >> 40) & 0xFFF];
    const std::uint64_t p2 = kPairs[(w >> 28) & 0xFFF];
    const std::uint64_t p3 = kPairs[(w >> 16) & 0xFFF];
    const std::uint64_t chars =
        kLittleEndian ? p0 | p1 << 16 | p2 << 32 | p3 << 48 : p0 << 48 | p1 << 32 | p2 << 16 | p3;
    std::memcpy(out, &chars, sizeof chars);
    out += 8;
  }
  for (; pos + 3 <= n; pos += 3) {
    const std::uint32_t group = static_cast<std::uint32_t>(src[pos]) << 16 |
                                static_cast<std::uint32_t>(src[pos + 1]) << 8 | src[pos + 2];
    const std::uint16_t high = kPairs[group >> 12];
    const std::uint16_t low = kPairs[group & 0xFFF];
    std::memcpy(out, &high, 2);
    std::memcpy(out + 2, &low, 2);
    out += 4;
  }
  const std::size_t rest = n - pos;
  if (rest == 1) {
    const std::uint32_t b0 = src[pos];
    out[0] = Base64::Encoder::toBase64[b0 >> 2];
    out[1] = Base64::Encoder::toBase64[(b0 & 0x03) << 4];
    out[2] = '=';
    out[3] = '=';
  } else if (rest == 2) {
    const std::uint32_t b0 = src[pos];
    const std::uint32_t b1 = src[pos + 1];
    out[0] = Base64::Encoder::toBase64[b0 >> 2];
    out[1] = Base64::Encoder::toBase64[(b0 & 0x03) << 4 | b1 >> 4];
    out[2] = Base64::Encoder::toBase64[(b1 & 0x0F) << 2];
    out[3] = '=';
  }
}

// Decodes whole groups of four alphabet characters from `pos` on and stops before the first group
// that holds anything else. `end` bounds the output buffer.
std::size_t decodeGroups(const std::uint8_t *src, std::size_t n, std::size_t pos,
                         std::uint8_t *&out, const std::uint8_t *end) {
  // Two groups at a time give six bytes, written as one word while the buffer has room for it.
  for (; pos + 8 <= n && end - out >= 8; pos += 8) {
    const std::uint8_t *p = src + pos;
    const std::uint32_t first = kPlace0[p[0]] | kPlace1[p[1]] | kPlace2[p[2]] | kPlace3[p[3]];
    const std::uint32_t second = kPlace0[p[4]] | kPlace1[p[5]] | kPlace2[p[6]] | kPlace3[p[7]];
    if (((first | second) & kBadGroup) != 0) {
      break;
    }
    storeBigEndian64(out, static_cast<std::uint64_t>(first) << 40 |
                              static_cast<std::uint64_t>(second) << 16);
    out += 6;
  }
  for (; pos + 4 <= n; pos += 4) {
    const std::uint32_t group =
        kPlace0[src[pos]] | kPlace1[src[pos + 1]] | kPlace2[src[pos + 2]] | kPlace3[src[pos + 3]];
    if ((group & kBadGroup) != 0) {
      break;
    }
    out[0] = static_cast<std::uint8_t>(group >> 16);
    out[1] = static_cast<std::uint8_t>(group >> 8);
    out[2] = static_cast<std::uint8_t>(group);
    out += 3;
  }
  return pos;
}

[[noreturn]] void throwIllegal(std::uint8_t b) {
  // The byte is shown as a signed 8-bit value, so 0xC3 reads "-3d".
  const int value = b < 0x80 ? b : b - 256;
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
  throw std::invalid_argument("Illegal base64 character " + std::string(digits, end));
}

[[noreturn]] void throwWrongEnding() {
  throw std::invalid_argument("Input byte array has wrong 4-byte ending unit");
}

[[noreturn]] void throwNotEnoughBits() {
  throw std::invalid_argument("Last unit does not have enough valid bits");
}

} // namespace

std::vector<std::uint8_t> Base64::Encoder::encode(std::span<const std::uint8_t> src) const {
  std::vector<std::uint8_t> out(detail::base64EncodedSize(src.size()));
  encodeInto(src.data(), src.size(), reinterpret_cast<char *>(out.data()));
  return out;
}

std::vector<std::uint8_t> Base64::Decoder::decode(std::span<const std::uint8_t> src) const {
  std::vector<std::uint8_t> result(detail::base64MaxDecodedSize(src.size()));
  result.resize(detail::base64DecodeInto(src, result.data()));
  return result;
}

const Base64::Encoder &Base64::encoder() {
  static const Encoder instance;
  return instance;
}

const Base64::Decoder &Base64::decoder() {
  static const Decoder instance;
  return instance;
}

std::string Base64::encode(std::string_view string) {
  return detail::base64EncodeToText(detail::bytesOf(string));
}

std::string Base64::decode(std::string_view string) {
  return detail::textFromBytes(decoder().decode(detail::bytesOf(string)));
}

namespace detail {

std::string base64EncodeToText(std::span<const std::uint8_t> src) {
  std::string out(base64EncodedSize(src.size()), '\0');
  encodeInto(src.data(), src.size(), out.data());
  return out;
}

void base64EncodeInto(std::span<const std::uint8_t> src, char *out) noexcept {
  encodeInto(src.data(), src.size(), out);
}

std::size_t base64DecodeInto(std::span<const std::uint8_t> src, std::uint8_t *out) {
  const std::uint8_t *in = src.data();
  const std::size_t n = src.size();
  if (n == 0) {
    return 0;
  }
  if (n == 1) {
    throw std::invalid_argument("Input byte[] should at least have 2 bytes for base64 bytes");
  }
  std::uint8_t *const start = out;
  std::size_t pos = decodeGroups(in, n, 0, out, start + base64MaxDecodedSize(n));

  // From here on at most one group remains before the data ends, regularly or not.
  std::uint32_t bits = 0;
  int shift = 18;
  while (pos < n) {
    const std::uint8_t b = in[pos++];
    const std::int8_t value = kValues[b];
    if (value == kPad) {
      if (shift == 18 || (shift == 6 && (pos == n || in[pos++] != '='))) {
        throwWrongEnding();
      }
      break;
    }
    if (value == kIllegal) {
      throwIllegal(b);
    }
    bits |= static_cast<std::uint32_t>(value) << shift;
    shift -= 6;
    if (shift < 0) {
      out[0] = static_cast<std::uint8_t>(bits >> 16);
      out[1] = static_cast<std::uint8_t>(bits >> 8);
      out[2] = static_cast<std::uint8_t>(bits);
      out += 3;
      bits = 0;
      shift = 18;
    }
  }
  if (shift == 6) {
    *out++ = static_cast<std::uint8_t>(bits >> 16);
  } else if (shift == 0) {
    *out++ = static_cast<std::uint8_t>(bits >> 16);
    *out++ = static_cast<std::uint8_t>(bits >> 8);
  } else if (shift == 12) {
    throwNotEnoughBits();
  }
  if (pos < n) {
    std::string message = "Input byte array has incorrect ending byte at ";
    char digits[24];
    message.append(digits, std::to_chars(digits, digits + sizeof digits, pos).ptr);
    throw std::invalid_argument(message);
  }
  return static_cast<std::size_t>(out - start);
}

std::vector<std::uint8_t> base64DecodeLenient(std::span<const std::uint8_t> src) {
  std::vector<std::uint8_t> result(base64MaxDecodedSize(src.size()));
  result.resize(base64DecodeLenientInto(src, result.data()));
  return result;
}

std::size_t base64DecodeLenientInto(std::span<const std::uint8_t> src, std::uint8_t *out) noexcept {
  const std::uint8_t *in = src.data();
  const std::size_t n = src.size();
  std::uint8_t *const start = out;
  const std::uint8_t *const end = start + base64MaxDecodedSize(n);
  std::uint32_t bits = 0;
  int count = 0;
  std::size_t pos = 0;
  while (pos < n) {
    // Skipped bytes may break the alignment of groups; whenever a group is complete the fast
    // path gets another chance.
    if (count == 0) {
      pos = decodeGroups(in, n, pos, out, end);
      if (pos == n) {
        break;
      }
    }
    const std::int8_t value = kValues[in[pos++]];
    if (value == kPad) {
      break;
    }
    if (value == kIllegal) {
      continue;
    }
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      out[0] = static_cast<std::uint8_t>(bits >> 16);
      out[1] = static_cast<std::uint8_t>(bits >> 8);
      out[2] = static_cast<std::uint8_t>(bits);
      out += 3;
      bits = 0;
      count = 0;
    }
  }
  if (count == 2) {
    *out++ = static_cast<std::uint8_t>(bits >> 4);
  } else if (count == 3) {
    *out++ = static_cast<std::uint8_t>(bits >> 10);
    *out++ = static_cast<std::uint8_t>(bits >> 2);
  }
  return static_cast<std::size_t>(out - start);
}

std::vector<std::uint8_t> base64DecodeLenient(std::string_view src) {
  return base64DecodeLenient(bytesOf(src));
}

} // namespace detail
} // namespace vaxo

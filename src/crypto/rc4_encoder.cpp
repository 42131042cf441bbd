#include <vaxo/crypto/rc4_encoder.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace vaxo {

namespace detail {
namespace {

constexpr std::array<std::uint8_t, 256> kIdentity = [] {
  std::array<std::uint8_t, 256> s{};
  for (std::size_t n = 0; n < s.size(); ++n) {
    s[n] = static_cast<std::uint8_t>(n);
  }
  return s;
}();

// One step of the key schedule. The 8-bit index wraps by itself.
inline void scheduleStep(std::uint8_t *s, std::size_t n, std::uint8_t keyByte,
                         std::uint8_t &j) noexcept {
  const std::uint8_t sn = s[n];
  j = static_cast<std::uint8_t>(j + sn + keyByte);
  s[n] = s[j];
  s[j] = sn;
}

// The schedule for a key length known when compiling, one that divides 256: the key index is a
// constant in every step, so the key repeats without a counter and the compiler unrolls a whole
// pass over the key.
//
// Each step adds to j the entry it reads, which the previous step's swap may just have written.
// Read after that swap, the entry waits for the swap's stores, and the steps run one after the
// other at the pace of a store and a load. So each step reads the next step's entry before its
// own stores and goes on with it; only when its swap wrote that very entry (one step in 256)
// does it put the stored value in its place. j is kept unmasked, one addition per step.
template <std::size_t KeyBytes>
void scheduleFixed(std::uint8_t *s, const std::uint8_t *key) noexcept {
  static_assert(256 % KeyBytes == 0);
  std::array<std::uint8_t, KeyBytes> k;
  std::memcpy(k.data(), key, KeyBytes);
  unsigned sn = s[0];
  unsigned j = sn + k[0];
  for (std::size_t n = 0; n < 256; n += KeyBytes) {
#pragma GCC unroll 16
    for (std::size_t m = 0; m < KeyBytes; ++m) {
      // The last step reads ahead into the first entry, which nothing uses.
      const std::size_t next = m + 1 < KeyBytes ? n + m + 1 : (n + KeyBytes) & 0xFF;
      unsigned following = s[next];
      const std::size_t sj = j & 0xFF;
      s[n + m] = s[sj];
      s[sj] = static_cast<std::uint8_t>(sn);
      j += following + k[(m + 1) % KeyBytes];
      if (sj == next) [[unlikely]] {
        j += sn - following;
        following = sn;
      }
      sn = following;
    }
  }
}

void scheduleAny(std::uint8_t *s, std::span<const std::uint8_t> key) noexcept {
  // A wrapping index keeps a division out of the loop.
  std::uint8_t j = 0;
  std::size_t k = 0;
  for (std::size_t n = 0; n < 256; ++n) {
    scheduleStep(s, n, key[k], j);
    if (++k == key.size()) {
      k = 0;
    }
  }
}

} // namespace

Rc4Stream::Rc4Stream(std::span<const std::uint8_t> key) {
  if (key.empty() || key.size() > 256) {
    throw std::invalid_argument("key must be between 1 and 256 bytes");
  }
  s_ = kIdentity;
  // Every L1 envelope key has 16 bytes.
  if (key.size() == 16) {
    scheduleFixed<16>(s_.data(), key.data());
  } else {
    scheduleAny(s_.data(), key);
  }
}

void Rc4Stream::apply(const std::uint8_t *in, std::uint8_t *out, std::size_t size) noexcept {
  std::uint8_t *s = s_.data();
  std::uint8_t i = i_;
  std::uint8_t j = j_;
  // The 8-bit indexes wrap by themselves.
  const auto next = [&]() -> std::uint8_t {
    ++i;
    const std::uint8_t si = s[i];
    j = static_cast<std::uint8_t>(j + si);
    const std::uint8_t sj = s[j];
    s[i] = sj;
    s[j] = si;
    return s[static_cast<std::uint8_t>(si + sj)];
  };
  std::size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight keystream bytes gathered into one word are applied with one load and one store.
    for (; n + 8 <= size; n += 8) {
      std::uint64_t key = next();
      key |= static_cast<std::uint64_t>(next()) << 8;
      key |= static_cast<std::uint64_t>(next()) << 16;
      key |= static_cast<std::uint64_t>(next()) << 24;
      key |= static_cast<std::uint64_t>(next()) << 32;
      key |= static_cast<std::uint64_t>(next()) << 40;
      key |= static_cast<std::uint64_t>(next()) << 48;
      key |= static_cast<std::uint64_t>(next()) << 56;
      std::uint64_t word;
      std::memcpy(&word, in + n, sizeof word);
      word ^= key;
      std::memcpy(out + n, &word, sizeof word);
    }
  }
  for (; n < size; ++n) {
    out[n] = static_cast<std::uint8_t>(in[n] ^ next());
  }
  i_ = i;
  j_ = j;
}

} // namespace detail

std::vector<std::uint8_t> RC4Encoder::flip(detail::Rc4Stream &stream,
                                           std::span<const std::uint8_t> data, std::int32_t offset,
                                           std::int32_t len) {
  // Checked before any keystream byte is drawn, so a refused call leaves the state as it was.
  if (len < 0) {
    throw std::invalid_argument("RC4 length must not be negative");
  }
  // An empty range reaches no byte, so it is never outside the data.
  if (len == 0) {
    return {};
  }
  if (offset < 0 ||
      static_cast<std::int64_t>(offset) + len > static_cast<std::int64_t>(data.size())) {
    throw std::out_of_range("RC4 range lies outside the data");
  }
  std::vector<std::uint8_t> result(static_cast<std::size_t>(len));
  stream.apply(data.data() + offset, result.data(), result.size());
  return result;
}

RC4Encoder::RC4Encoder(std::span<const std::uint8_t> key) : encryption_(key), decryption_(key) {}

std::vector<std::uint8_t> RC4Encoder::encode(std::span<const std::uint8_t> data,
                                             std::int32_t offset, std::int32_t len) {
  return flip(encryption_, data, offset, len);
}

std::vector<std::uint8_t> RC4Encoder::decode(std::span<const std::uint8_t> data,
                                             std::int32_t offset, std::int32_t len) {
  return flip(decryption_, data, offset, len);
}

} // namespace vaxo

#include <vaxo/crypto/rc4_encoder.hpp>

#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vaxo {

namespace detail {

Rc4Stream::Rc4Stream(std::span<const std::uint8_t> key) {
  if (key.empty() || key.size() > 256) {
    throw std::invalid_argument("key must be between 1 and 256 bytes");
  }
  for (std::size_t n = 0; n < 256; ++n) {
    s_[n] = static_cast<std::uint32_t>(n);
  }
  // The key repeats over the 256 steps; a wrapping index keeps a division out of the loop.
  std::uint32_t j = 0;
  std::size_t k = 0;
  for (std::size_t n = 0; n < 256; ++n) {
    j = (j + s_[n] + key[k]) & 0xFF;
    std::swap(s_[n], s_[j]);
    if (++k == key.size()) {
      k = 0;
    }
  }
}

void Rc4Stream::apply(const std::uint8_t *in, std::uint8_t *out, std::size_t size) noexcept {
  std::uint32_t *s = s_.data();
  std::uint32_t i = i_;
  std::uint32_t j = j_;
  const auto next = [&]() -> std::uint32_t {
    i = (i + 1) & 0xFF;
    const std::uint32_t si = s[i];
    j = (j + si) & 0xFF;
    const std::uint32_t sj = s[j];
    s[i] = sj;
    s[j] = si;
    return s[(si + sj) & 0xFF];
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

#include <vaxo/crypto/rc4_encoder.hpp>

#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace vaxo {

RC4Encoder::RC4::RC4(std::span<const std::uint8_t> key) {
  if (key.empty() || key.size() > 256) {
    throw std::invalid_argument("key must be between 1 and 256 bytes");
  }
  for (std::size_t n = 0; n < 256; ++n) {
    s_[n] = static_cast<std::uint32_t>(n);
  }
  std::uint32_t j = 0;
  for (std::size_t n = 0; n < 256; ++n) {
    j = (j + s_[n] + key[n % key.size()]) & 0xFF;
    std::swap(s_[n], s_[j]);
  }
}

std::vector<std::uint8_t> RC4Encoder::RC4::flip(std::span<const std::uint8_t> data,
                                                std::int32_t offset, std::int32_t len) {
  // Checked before any keystream byte is drawn, so a refused call leaves the state as it was.
  if (len < 0) {
    throw std::invalid_argument("RC4 length must not be negative");
  }
  if (offset < 0 ||
      static_cast<std::int64_t>(offset) + len > static_cast<std::int64_t>(data.size())) {
    throw std::out_of_range("RC4 range lies outside the data");
  }
  std::vector<std::uint8_t> result(static_cast<std::size_t>(len));
  const std::uint8_t *in = data.data() + offset;
  std::uint8_t *out = result.data();
  const std::size_t size = result.size();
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
  return result;
}

RC4Encoder::RC4Encoder(std::span<const std::uint8_t> key) : encryption_(key), decryption_(key) {}

std::vector<std::uint8_t> RC4Encoder::encode(std::span<const std::uint8_t> data,
                                             std::int32_t offset, std::int32_t len) {
  return encryption_.flip(data, offset, len);
}

std::vector<std::uint8_t> RC4Encoder::decode(std::span<const std::uint8_t> data,
                                             std::int32_t offset, std::int32_t len) {
  return decryption_.flip(data, offset, len);
}

} // namespace vaxo

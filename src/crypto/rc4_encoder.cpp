#include <vaxo/crypto/rc4_encoder.hpp>

#include <cstddef>
#include <stdexcept>
#include <utility>

namespace vaxo {

RC4Encoder::RC4::RC4(std::span<const std::uint8_t> key) {
  if (key.empty() || key.size() > 256) {
    throw std::invalid_argument("key must be between 1 and 256 bytes");
  }
  for (std::size_t n = 0; n < 256; ++n) {
    s_[n] = static_cast<std::uint8_t>(n);
  }
  std::uint8_t j = 0;
  for (std::size_t n = 0; n < 256; ++n) {
    j = static_cast<std::uint8_t>(j + s_[n] + key[n % key.size()]);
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
  std::uint8_t *s = s_.data();
  std::uint8_t i = i_;
  std::uint8_t j = j_;
  for (std::size_t n = 0; n < result.size(); ++n) {
    i = static_cast<std::uint8_t>(i + 1);
    const std::uint8_t si = s[i];
    j = static_cast<std::uint8_t>(j + si);
    const std::uint8_t sj = s[j];
    s[i] = sj;
    s[j] = si;
    out[n] = static_cast<std::uint8_t>(in[n] ^ s[static_cast<std::uint8_t>(si + sj)]);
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

#pragma once

// AES-128 in CBC mode with PKCS#7 padding, as the L2 envelope needs it, over OpenSSL's EVP
// interface.

#include <cstdint>
#include <span>
#include <vector>

namespace vaxo::detail {

struct Aes128Cbc {
  Aes128Cbc() = delete;

  static constexpr std::size_t keySize = 16;
  static constexpr std::size_t ivSize = 16;

  // The padded ciphertext: one to sixteen bytes longer than the plain text, a whole number of
  // blocks. Throws std::invalid_argument for a key or iv that is not 16 bytes.
  static std::vector<std::uint8_t> encrypt(std::span<const std::uint8_t> plain,
                                           std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> iv);

  // The plain text with the padding removed. Throws std::runtime_error when the cipher refuses
  // the ciphertext (no whole number of blocks, or padding that does not check), and
  // std::invalid_argument for a key or iv that is not 16 bytes.
  static std::vector<std::uint8_t> decrypt(std::span<const std::uint8_t> cipher,
                                           std::span<const std::uint8_t> key,
                                           std::span<const std::uint8_t> iv);
};

} // namespace vaxo::detail

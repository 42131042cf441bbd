#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vaxo {

// RC4 with two keystreams from the same key, one for each direction, so that on a fresh encoder
// decode(encode(x)) == x. Both keystreams continue across calls. Not thread-safe.
class RC4Encoder {
public:
  // Raises std::invalid_argument "key must be between 1 and 256 bytes".
  explicit RC4Encoder(std::span<const std::uint8_t> key);

  // The `len` bytes of `data` from `offset` on, XOR-ed with the next `len` keystream bytes.
  // A negative `len` raises std::invalid_argument, a range outside `data` std::out_of_range;
  // a refused call draws no keystream.
  std::vector<std::uint8_t> encode(std::span<const std::uint8_t> data, std::int32_t offset,
                                   std::int32_t len);
  std::vector<std::uint8_t> decode(std::span<const std::uint8_t> data, std::int32_t offset,
                                   std::int32_t len);

private:
  class RC4 {
  public:
    explicit RC4(std::span<const std::uint8_t> key);
    std::vector<std::uint8_t> flip(std::span<const std::uint8_t> data, std::int32_t offset,
                                   std::int32_t len);

  private:
    // Word-sized entries avoid partial-register stalls in the keystream loop; the values stay 0
    // to 255.
    std::array<std::uint32_t, 256> s_;
    std::uint32_t i_ = 0;
    std::uint32_t j_ = 0;
  };

  RC4 encryption_;
  RC4 decryption_;
};

} // namespace vaxo

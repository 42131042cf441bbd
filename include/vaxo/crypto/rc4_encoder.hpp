#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vaxo {

namespace detail {

// One RC4 keystream. The envelope layer enciphers each message under its own key with one of
// these; RC4Encoder pairs two of them.
class Rc4Stream {
public:
  // Raises std::invalid_argument "key must be between 1 and 256 bytes".
  explicit Rc4Stream(std::span<const std::uint8_t> key);

  // out[n] = in[n] XOR the next keystream byte, for n < size; `in` and `out` may be the same.
  void apply(const std::uint8_t *in, std::uint8_t *out, std::size_t size) noexcept;

private:
  // A byte per entry keeps the whole state in four cache lines and lets the key schedule start
  // from one 256-byte copy.
  std::array<std::uint8_t, 256> s_;
  std::uint8_t i_ = 0;
  std::uint8_t j_ = 0;
};

} // namespace detail

// RC4 with two keystreams from the same key, one for each direction, so that on a fresh encoder
// decode(encode(x)) == x. Both keystreams continue across calls. Not thread-safe.
class RC4Encoder {
public:
  // Raises std::invalid_argument "key must be between 1 and 256 bytes".
  explicit RC4Encoder(std::span<const std::uint8_t> key);

  // The `len` bytes of `data` from `offset` on, XOR-ed with the next `len` keystream bytes.
  // A negative `len` raises std::invalid_argument, a non-empty range outside `data`
  // std::out_of_range; a refused call draws no keystream.
  std::vector<std::uint8_t> encode(std::span<const std::uint8_t> data, std::int32_t offset,
                                   std::int32_t len);
  std::vector<std::uint8_t> decode(std::span<const std::uint8_t> data, std::int32_t offset,
                                   std::int32_t len);

private:
  static std::vector<std::uint8_t> flip(detail::Rc4Stream &stream,
                                        std::span<const std::uint8_t> data, std::int32_t offset,
                                        std::int32_t len);

  detail::Rc4Stream encryption_;
  detail::Rc4Stream decryption_;
};

} // namespace vaxo

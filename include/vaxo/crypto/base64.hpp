#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo {

// Standard Base64 (RFC 4648 section 4): the standard alphabet, "=" padding, no line breaks.
struct Base64 {
  Base64() = delete;

  class Encoder {
  public:
    // The alphabet in value order.
    static constexpr std::array<char, 64> toBase64 = {
        'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
        'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f',
        'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v',
        'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};

    // The ASCII codes of the padded Base64 text of `src`.
    std::vector<std::uint8_t> encode(std::span<const std::uint8_t> src) const;

  private:
    friend struct Base64;
    Encoder() = default;
  };

  class Decoder {
  public:
    Decoder() = default;

    // Accepts input with or without padding and nothing outside the alphabet; malformed input
    // raises std::invalid_argument and yields no partial result.
    std::vector<std::uint8_t> decode(std::span<const std::uint8_t> src) const;
  };

  static const Encoder &encoder();
  static const Decoder &decoder();

  // The Base64 text of the UTF-8 bytes of `string`.
  static std::string encode(std::string_view string);
  // The decoded bytes read as UTF-8, with U+FFFD for each ill-formed sequence; raises the
  // decoder's std::invalid_argument.
  static std::string decode(std::string_view string);
};

} // namespace vaxo

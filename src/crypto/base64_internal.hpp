#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo::detail {

// Base64 text of arbitrary bytes, without the detour through a byte vector.
std::string base64EncodeToText(std::span<const std::uint8_t> src);

// Never throws on malformed input, for paths that must not fail on damaged data: alphabet
// characters are decoded, any other byte is skipped, the first "=" ends the data and a trailing
// single character is dropped. On every input the strict decoder accepts it gives exactly the
// strict decoder's bytes.
std::vector<std::uint8_t> base64DecodeLenient(std::span<const std::uint8_t> src);
std::vector<std::uint8_t> base64DecodeLenient(std::string_view src);

} // namespace vaxo::detail

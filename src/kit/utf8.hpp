#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vaxo::detail {

// Text from bytes: well-formed UTF-8 is copied unchanged; every maximal subpart of an ill-formed
// sequence (overlongs, surrogates and code points above U+10FFFF included) becomes one U+FFFD.
// Callers that assemble text from several chunks must join them first: a sequence cut at a chunk
// boundary would otherwise turn into replacement characters.
std::string textFromBytes(std::span<const std::uint8_t> bytes);
std::string textFromBytes(std::string_view bytes);

} // namespace vaxo::detail

#pragma once

// How reported 32-bit numbers become 64-bit parameter words.

#include <vaxo/protocol/para_structure.hpp>

#include <cstdint>
#include <span>

namespace vaxo::detail {

// Sign extension through int64_t: a negative number sets the upper 32 bits of the word, as the
// gateway means it. Going through uint32_t instead would clear them.
constexpr std::uint64_t widen(std::int32_t value) noexcept {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

inline ParaStructure wordOf(std::int32_t value) noexcept { return ParaStructure(widen(value)); }

// A colour lamp's word: the first four numbers as Red, Green, Blue and Bright, a fifth as W.
// Fewer than four numbers give the word 0.
inline ParaStructure colourWordOf(std::span<const std::int32_t> values) noexcept {
  ParaStructure word;
  if (values.size() >= 4) {
    word.setColor(ParaStructure::RgbwType::Red, widen(values[0]));
    word.setColor(ParaStructure::RgbwType::Green, widen(values[1]));
    word.setColor(ParaStructure::RgbwType::Blue, widen(values[2]));
    word.setColor(ParaStructure::RgbwType::Bright, widen(values[3]));
    if (values.size() >= 5) {
      word.setColor(ParaStructure::RgbwType::W, widen(values[4]));
    }
  }
  return word;
}

} // namespace vaxo::detail

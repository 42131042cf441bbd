#pragma once

// Parameter words: how reported 32-bit numbers become 64-bit words, and which types take a
// colour word.

#include <vaxo/protocol/device_type_classify.hpp>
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

// The types whose word is a colour: RGB and RGBW lamps.
constexpr bool isColourLamp(DeviceTypeSet type) noexcept {
  return DeviceTypeClassify::isRGBLampDevice(type) || DeviceTypeClassify::isRGBWLampDevice(type);
}

// A colour lamp's word: the first four values as Red, Green, Blue and Bright, a fifth as W,
// each made a 64-bit number by `toNumber`. Fewer than four values give the word 0.
template <class T, class ToNumber>
ParaStructure colourWordOf(std::span<const T> values, ToNumber toNumber) {
  ParaStructure word;
  if (values.size() >= 4) {
    word.setColor(ParaStructure::RgbwType::Red, toNumber(values[0]));
    word.setColor(ParaStructure::RgbwType::Green, toNumber(values[1]));
    word.setColor(ParaStructure::RgbwType::Blue, toNumber(values[2]));
    word.setColor(ParaStructure::RgbwType::Bright, toNumber(values[3]));
    if (values.size() >= 5) {
      word.setColor(ParaStructure::RgbwType::W, toNumber(values[4]));
    }
  }
  return word;
}

// Reported numbers, widened as above.
inline ParaStructure colourWordOf(std::span<const std::int32_t> values) noexcept {
  return colourWordOf(values, widen);
}

} // namespace vaxo::detail

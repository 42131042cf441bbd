/*
 * Reads and writes the fields packed into one 64-bit parameter word, raw_. The same bits are laid
 * out differently per kind of device: byte-wide colour channels, an infrared index and command, or
 * a lamp's brightness and temperature. Nothing in the word tells which layout applies, so the
 * caller must choose the matching accessors.
 */
#include <vaxo/protocol/para_structure.hpp>

namespace vaxo {
namespace {

constexpr std::uint64_t kByte = 0xFF;
constexpr std::uint64_t kIndexMask = 0xF;
constexpr unsigned kCmdShift = 12;

// The channel's raw value counts bytes from the low end, so 2 gives a shift of 16.
unsigned shiftOf(ParaStructure::RgbwType rgbw) noexcept {
  return 8u * static_cast<unsigned>(raw(rgbw));
}

} // namespace

std::uint64_t ParaStructure::getColor(RgbwType rgbw) const noexcept {
  return (raw_ >> shiftOf(rgbw)) & kByte;
}

void ParaStructure::setColor(RgbwType rgbw, std::uint64_t value) noexcept {
  // Masking the value keeps a too-large colour from spilling into the channels above it.
  const unsigned s = shiftOf(rgbw);
  raw_ = (raw_ & ~(kByte << s)) | ((value & kByte) << s);
}

// The action shares the Bright channel's byte; a byte that matches no RgbwAction gives none.
std::optional<ParaStructure::RgbwAction> ParaStructure::getRGBWAction() const noexcept {
  return fromRaw<RgbwAction>(static_cast<std::int32_t>(getColor(RgbwType::Bright)));
}

void ParaStructure::setRGBWAction(RgbwAction action) noexcept {
  setColor(RgbwType::Red, 0);
  setColor(RgbwType::Green, 0);
  setColor(RgbwType::Blue, 0);
  setColor(RgbwType::W, 0);
  setColor(RgbwType::Bright, static_cast<std::uint64_t>(raw(action)));
}

// The index is the low four bits and the command starts at bit 12: 0x5003 reads as index 3,
// command 5.
std::uint64_t ParaStructure::getIRPara(IrValueType ir) const noexcept {
  return ir == IrValueType::Index ? (raw_ & kIndexMask) : (raw_ >> kCmdShift);
}

void ParaStructure::setIRPara(IrValueType ir, std::uint64_t value) noexcept {
  if (ir == IrValueType::Index) {
    raw_ = (raw_ & ~kIndexMask) + value;
  } else {
    raw_ = (raw_ & kIndexMask) | (value << kCmdShift);
  }
}

std::uint64_t ParaStructure::getTemperatureLampBright() const noexcept { return raw_ & kByte; }

// In 0x3264 the temperature is 0x32, or 50, and the brightness 0x64, or 100.
std::uint64_t ParaStructure::getTemperatureLampTemp() const noexcept { return (raw_ >> 8) & kByte; }

void ParaStructure::setTemperatureLampBright(std::uint64_t value) noexcept {
  raw_ = (raw_ & ~kByte) | (value & kByte);
}

void ParaStructure::setTemperatureLampTemp(std::uint64_t value) noexcept {
  raw_ = (raw_ & ~(kByte << 8)) | ((value & kByte) << 8);
}

} // namespace vaxo

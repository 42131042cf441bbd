#pragma once

#include <vaxo/kit/enumeration.hpp>

#include <cstdint>
#include <optional>

namespace vaxo {

// The 64-bit parameter word of a "para" value: colour bytes, colour-temperature bytes, infrared
// command and index, or a curtain position. Each field has its own accessor, so that no caller
// shifts or masks bits itself. Compared by identity, like every parameter record.
class ParaStructure {
public:
  // The colour channel; raw is the byte number inside the word.
#define VAXO_RGBW_TYPE_ENTRIES(X) X(Red, 0) X(Green, 1) X(Blue, 2) X(Bright, 3) X(W, 4)
  VAXO_ENUM_DECLARE(RgbwType, VAXO_RGBW_TYPE_ENTRIES);

  // Which infrared field getIRPara and setIRPara address.
#define VAXO_IR_VALUE_TYPE_ENTRIES(X) X(Cmd) X(Index)
  VAXO_ENUM_DECLARE(IrValueType, VAXO_IR_VALUE_TYPE_ENTRIES);

  // The infrared command code, kept in bits 12 and up.
#define VAXO_IR_CMD_ENTRIES(X) X(Send, 1) X(Learn, 2) X(Delete, 3)
  VAXO_ENUM_DECLARE(IrCmd, VAXO_IR_CMD_ENTRIES);

  // The command of a curtain without position, sent as "curtainAction".
#define VAXO_CURTAIN_ACTION_ENTRIES(X) X(Stop, 0) X(Close, 1) X(Open, 2)
  VAXO_ENUM_DECLARE(CurtainAction, VAXO_CURTAIN_ACTION_ENTRIES);

  // A positionable curtain's word: 0 to 100 is the position in percent, the codes above are
  // commands.
#define VAXO_CURTAIN_WITH_LOC_ACTION_ENTRIES(X)                                                    \
  X(Close, 0) X(Open, 100) X(Initial, 253) X(ChangeDirection, 254) X(Stop, 255)
  VAXO_ENUM_DECLARE(CurtainWithLocAction, VAXO_CURTAIN_WITH_LOC_ACTION_ENTRIES);

  // The effect modes of a colour lamp, held in the Bright byte.
#define VAXO_RGBW_ACTION_ENTRIES(X)                                                                \
  X(RgbwModeRandomQuick, 251)                                                                      \
  X(RgbwModeSwitchSlow, 250) X(RgbwModeSwitchQuick, 249) X(RgbwModeRandomSlow, 248)
  VAXO_ENUM_DECLARE(RgbwAction, VAXO_RGBW_ACTION_ENTRIES);

  // The word of a user action that only switches an appliance on or off.
#define VAXO_PARA_ACTION_ENTRIES(X) X(OnOff, 254)
  VAXO_ENUM_DECLARE(ParaAction, VAXO_PARA_ACTION_ENTRIES);

  explicit ParaStructure(std::uint64_t raw = 0) noexcept : raw_(raw) {}

  std::uint64_t getRawValue() const noexcept { return raw_; }

  // Byte `raw(rgbw)` of the word, 0 to 255.
  std::uint64_t getColor(RgbwType rgbw) const noexcept;
  // Replaces byte `raw(rgbw)` with the low 8 bits of `value`; the other bytes keep theirs.
  void setColor(RgbwType rgbw, std::uint64_t value) noexcept;

  // The effect mode held in the Bright byte, or none when the byte holds no mode code.
  std::optional<RgbwAction> getRGBWAction() const noexcept;
  // Zeroes Red, Green, Blue and W and puts the mode code into Bright; bytes 5 to 7 stay.
  void setRGBWAction(RgbwAction action) noexcept;

  // Index: bits 0 to 3. Cmd: the word shifted right by 12.
  std::uint64_t getIRPara(IrValueType ir) const noexcept;
  // Index: clears bits 0 to 3 and adds `value` (a value above 15 carries into bit 4 and up).
  // Cmd: keeps the index nibble, zeroes bits 4 to 11 and puts `value` into bits 12 and up.
  void setIRPara(IrValueType ir, std::uint64_t value) noexcept;

  std::uint64_t getTemperatureLampBright() const noexcept;
  std::uint64_t getTemperatureLampTemp() const noexcept;
  // Byte 0 (brightness) or byte 1 (temperature) := the low 8 bits of `value`.
  void setTemperatureLampBright(std::uint64_t value) noexcept;
  void setTemperatureLampTemp(std::uint64_t value) noexcept;

private:
  std::uint64_t raw_;
};

// Declared in full in kit/record.hpp: how a field type takes part in a value record.
template <class T> struct RecordFieldValue;

// A value record that holds a word (a user action's part) compares, hashes and prints it by
// its 64 bits.
template <> struct RecordFieldValue<ParaStructure> {
  static std::uint64_t get(const ParaStructure &para) noexcept { return para.getRawValue(); }
};

VAXO_ENUM_TRAITS_WITH_RAW(ParaStructure::RgbwType, std::int32_t, false, VAXO_RGBW_TYPE_ENTRIES);
VAXO_ENUM_TRAITS_PLAIN(ParaStructure::IrValueType, VAXO_IR_VALUE_TYPE_ENTRIES);
VAXO_ENUM_TRAITS_WITH_RAW(ParaStructure::IrCmd, std::int32_t, false, VAXO_IR_CMD_ENTRIES);
VAXO_ENUM_TRAITS_WITH_RAW(ParaStructure::CurtainAction, std::int32_t, false,
                          VAXO_CURTAIN_ACTION_ENTRIES);
VAXO_ENUM_TRAITS_WITH_RAW(ParaStructure::CurtainWithLocAction, std::int32_t, false,
                          VAXO_CURTAIN_WITH_LOC_ACTION_ENTRIES);
VAXO_ENUM_TRAITS_WITH_RAW(ParaStructure::RgbwAction, std::int32_t, true, VAXO_RGBW_ACTION_ENTRIES);
VAXO_ENUM_TRAITS_WITH_RAW(ParaStructure::ParaAction, std::int32_t, false, VAXO_PARA_ACTION_ENTRIES);

#undef VAXO_RGBW_TYPE_ENTRIES
#undef VAXO_IR_VALUE_TYPE_ENTRIES
#undef VAXO_IR_CMD_ENTRIES
#undef VAXO_CURTAIN_ACTION_ENTRIES
#undef VAXO_CURTAIN_WITH_LOC_ACTION_ENTRIES
#undef VAXO_RGBW_ACTION_ENTRIES
#undef VAXO_PARA_ACTION_ENTRIES

} // namespace vaxo

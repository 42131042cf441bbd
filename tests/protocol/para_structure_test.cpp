/*
 * Checks a 64-bit parameter word that can be read in several ways: as five colour bytes, as an
 * RGBW action, as an infrared command with an index, or as lamp brightness and temperature. These
 * views share the same bits, so a write through one changes what another reads. The tests write
 * fields and compare the raw word, which shows a misplaced field or a stray write to a neighbour.
 */
#include <vaxo/protocol/para_structure.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace vaxo {
namespace {

using P = ParaStructure;

TEST(ParaStructure, NestedEnumerations) {
  test::expectEnumTable<P::RgbwType>(
      {{"Red", 0}, {"Green", 1}, {"Blue", 2}, {"Bright", 3}, {"W", 4}});
  test::expectEnumNames<P::IrValueType>({"Cmd", "Index"});
  test::expectEnumTable<P::IrCmd>({{"Send", 1}, {"Learn", 2}, {"Delete", 3}});
  test::expectEnumTable<P::CurtainAction>({{"Stop", 0}, {"Close", 1}, {"Open", 2}});
  test::expectEnumTable<P::CurtainWithLocAction>(
      {{"Close", 0}, {"Open", 100}, {"Initial", 253}, {"ChangeDirection", 254}, {"Stop", 255}});
  test::expectEnumTable<P::RgbwAction>({{"RgbwModeRandomQuick", 251},
                                        {"RgbwModeSwitchSlow", 250},
                                        {"RgbwModeSwitchQuick", 249},
                                        {"RgbwModeRandomSlow", 248}});
  test::expectEnumTable<P::ParaAction>({{"OnOff", 254}});

  EXPECT_EQ(fromRaw<P::RgbwAction>(251), P::RgbwAction::RgbwModeRandomQuick);
  EXPECT_EQ(fromRaw<P::RgbwAction>(248), P::RgbwAction::RgbwModeRandomSlow);
  // 247 and 252 lie just outside the actions' range of 248 to 251, and 100 belongs to
  // CurtainWithLocAction, not to this enum.
  for (const std::int32_t miss : {100, 247, 252, 0, -5}) {
    SCOPED_TRACE(miss);
    EXPECT_EQ(fromRaw<P::RgbwAction>(miss), std::nullopt);
  }
}

TEST(ParaStructure, RawWordIsKeptUnchanged) {
  EXPECT_EQ(P().getRawValue(), 0u);
  EXPECT_EQ(P(0xFFFF'FFFF'FFFF'FFFFu).getRawValue(), 0xFFFF'FFFF'FFFF'FFFFu);
  EXPECT_EQ(P(raw(P::CurtainWithLocAction::ChangeDirection)).getRawValue(), 254u);
}

TEST(ParaStructure, ColourChannelsInReportOrder) {
  P word;
  const std::pair<P::RgbwType, std::uint64_t> channels[] = {{P::RgbwType::Red, 0x11},
                                                            {P::RgbwType::Green, 0x22},
                                                            {P::RgbwType::Blue, 0x33},
                                                            {P::RgbwType::Bright, 0x44},
                                                            {P::RgbwType::W, 0x55}};
  for (const auto &[rgbw, value] : channels) {
    word.setColor(rgbw, value);
  }
  // Red is the lowest byte and W the fifth: 0x11, then 0x22 << 8, and so on up to 0x55 << 32.
  EXPECT_EQ(word.getRawValue(), 0x55'4433'2211u);
  for (const auto &[rgbw, value] : channels) {
    SCOPED_TRACE(name(rgbw));
    EXPECT_EQ(word.getColor(rgbw), value);
  }
}

TEST(ParaStructure, SetColorReplacesOnlyItsOwnByte) {
  struct Case {
    const char *what;
    std::uint64_t before;
    P::RgbwType rgbw;
    std::uint64_t value;
    std::uint64_t after;
  };
  // The old byte must be cleared before the new one goes in: W set to 1 over 0xFF has to give
  // 0x01, where a plain OR would leave 0xFF.
  const Case cases[] = {
      {"W replaces the whole W byte", 0xFF'0000'0000u, P::RgbwType::W, 1, 0x01'0000'0000u},
      {"Bright leaves W alone", 0xAB'0000'0000u, P::RgbwType::Bright, 7, 0xAB'0700'0000u},
      {"W leaves bytes 5 to 7 alone", 0xFFFF'FF00'0000'0000u, P::RgbwType::W, 0x12,
       0xFFFF'FF12'0000'0000u},
      // Bits above the low eight of the value stay out of the neighbouring channels.
      {"Red with a ninth bit", 0, P::RgbwType::Red, 0x1FF, 0xFF},
      {"Blue with high bits", 0x00'0000'2211u, P::RgbwType::Blue, 0xFFFF'FF33u, 0x33'2211u},
      {"W with high bits", 0, P::RgbwType::W, ~std::uint64_t{0}, 0xFF'0000'0000u},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    P word(c.before);
    word.setColor(c.rgbw, c.value);
    EXPECT_EQ(word.getRawValue(), c.after);
  }
}

TEST(ParaStructure, RgbwAction) {
  P word(0xAB'CD'EF'FF'FF'FF'FF'FFu);
  // The action number, 248 or 0xF8, goes into the Bright byte, and the other four colour bytes
  // become 0. Bytes 5 to 7 keep 0xABCDEF.
  word.setRGBWAction(P::RgbwAction::RgbwModeRandomSlow);
  EXPECT_EQ(word.getRawValue(), 0xAB'CD'EF'00'F8'00'00'00u);
  EXPECT_EQ(word.getRGBWAction(), P::RgbwAction::RgbwModeRandomSlow);

  // An action is read from the Bright byte, so an ordinary brightness outside 248 to 251 must not
  // be taken for one.
  for (const std::uint64_t bright : {0u, 247u, 252u}) {
    SCOPED_TRACE(bright);
    P other;
    other.setColor(P::RgbwType::Bright, bright);
    EXPECT_EQ(other.getRGBWAction(), std::nullopt);
  }
  EXPECT_EQ(P(0xFB00'0000u).getRGBWAction(), P::RgbwAction::RgbwModeRandomQuick);
}

TEST(ParaStructure, InfraredFields) {
  P word(0xABCD);
  // The command starts at bit 12 and the index is the low four bits. Command 2 over 0xABCD gives
  // 0x2000 + 0xD: the index survives, while bits 4 to 11, which held 0xBC, are cleared.
  word.setIRPara(P::IrValueType::Cmd, 2);
  EXPECT_EQ(word.getRawValue(), 0x200Du);

  P carry;
  // The index is not cut to four bits on writing: 20 is 0x14, so bit 4 is set as well.
  carry.setIRPara(P::IrValueType::Index, 20);
  EXPECT_EQ(carry.getRawValue(), 0x14u);

  // Both orders must give (1 << 12) + 5, so each setter has to keep the other's field.
  for (const bool cmdFirst : {true, false}) {
    SCOPED_TRACE(cmdFirst);
    P ir;
    if (cmdFirst) {
      ir.setIRPara(P::IrValueType::Cmd, 1);
      ir.setIRPara(P::IrValueType::Index, 5);
    } else {
      ir.setIRPara(P::IrValueType::Index, 5);
      ir.setIRPara(P::IrValueType::Cmd, 1);
    }
    EXPECT_EQ(ir.getRawValue(), 0x1005u);
    EXPECT_EQ(ir.getIRPara(P::IrValueType::Cmd), 1u);
    EXPECT_EQ(ir.getIRPara(P::IrValueType::Index), 5u);
  }

  // The command has the upper 52 bits. On writing, the bits that do not fit are shifted out at the
  // top and the index stays 0.
  EXPECT_EQ(P(~std::uint64_t{0}).getIRPara(P::IrValueType::Cmd), (std::uint64_t{1} << 52) - 1);
  EXPECT_EQ(P(~std::uint64_t{0}).getIRPara(P::IrValueType::Index), 0xFu);
  P wide;
  wide.setIRPara(P::IrValueType::Cmd, ~std::uint64_t{0});
  EXPECT_EQ(wide.getRawValue(), ~std::uint64_t{0} << 12);
}

TEST(ParaStructure, ColourTemperatureFields) {
  P word(0xFFFF);
  // Brightness is the low byte and temperature the next. 0x1234 is cut to 0x34, so the temperature
  // keeps its 0xFF instead of taking 0x12.
  word.setTemperatureLampBright(0x1234);
  EXPECT_EQ(word.getRawValue(), 0xFF34u);
  EXPECT_EQ(word.getTemperatureLampBright(), 0x34u);
  EXPECT_EQ(word.getTemperatureLampTemp(), 0xFFu);

  P temp;
  temp.setTemperatureLampTemp(0x1FF);
  EXPECT_EQ(temp.getRawValue(), 0xFF00u);

  P high(0xABCD'0000u);
  high.setTemperatureLampTemp(0x12);
  high.setTemperatureLampBright(0x34);
  EXPECT_EQ(high.getRawValue(), 0xABCD'1234u);
}

template <class W>
concept CanSetColor = requires(W &w) {
  // The call has to stand in a template, where an invalid expression makes the concept false
  // instead of stopping the build.
  w.setColor(P::RgbwType::Red, 1);
};
static_assert(CanSetColor<P> && !CanSetColor<const P>);

} // namespace
} // namespace vaxo

/*
 * Checks the values ControllableApplianceInfo and its nested types hold right after construction,
 * with no device or network involved. Raw integers go into a constructor, which picks a mode,
 * clamps speeds, packs brightness words or scales sensor readings, and the tests read the
 * resulting fields back. Most tests loop over a local table of raw input and expected result, with
 * a trace that adds the row's input to a failure message. The tests share no mutable state, so
 * their order does not matter.
 */
#include <vaxo/sdk/controllable_appliance_info.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vaxo {
namespace {

using ConfInfo = ControllableApplianceInfo::ConfInfo;
using TurnOnMode = ConfInfo::TurnOnMode;
using Rgbw = ParaStructure::RgbwType;

// Equals the 32-bit value -1 widened with its sign to 64 bits, which is how the brightness tests
// use it.
constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// Fixes the other constructor arguments so that only the four speeds vary. They are adjacent
// parameters of one type, so the compiler would accept them in a wrong order.
ConfInfo confWithSpeeds(std::int32_t speed, std::int32_t onOff, std::int32_t slowlyOn,
                        std::int32_t slowlyOff) {
  return ConfInfo(DeviceTypeSet::SonDimmer_1D, 1, 0, 0, speed, onOff, slowlyOn, slowlyOff, {});
}

TEST(ControllableApplianceInfo, FreshAppliance) {
  // Only the serial, type and index are supplied; the remaining members checked below must test
  // false until something fills them.
  const ControllableApplianceInfo info("AB12", DeviceTypeSet::SonSW_2D, 5);
  EXPECT_EQ(info.sn, "AB12");
  EXPECT_EQ(info.devType, DeviceTypeSet::SonSW_2D);
  EXPECT_EQ(info.applianceIndex, 5);
  EXPECT_FALSE(info.deviceIndex);
  EXPECT_FALSE(info.fwVersion);
  EXPECT_FALSE(info.status);
  EXPECT_FALSE(info.onlineStatus);
  EXPECT_FALSE(info.para);
  EXPECT_FALSE(info.ledStatus);
  EXPECT_FALSE(info.powerOnStatus);
  EXPECT_FALSE(info.confInfo);
  EXPECT_FALSE(info.irInfoList);
  EXPECT_FALSE(info.airQualityInfo);
  EXPECT_FALSE(info.airQualityPlusInfo);
}

TEST(ControllableApplianceInfo, TurnOnModeTable) {
  test::expectEnumTable<TurnOnMode>({{"UserDefault", 1}, {"TurnOffValue", 2}});
  // Raw 0 has no enumerator, so the plain conversion reports no value. The fallback to UserDefault
  // belongs to the ConfInfo constructor, tested next.
  EXPECT_EQ(fromRaw<TurnOnMode>(0), std::nullopt);
}

// Only raw 2 selects TurnOffValue. Unknown numbers on either side of the valid pair, such as 0, 3
// and -1, become UserDefault instead of failing.
TEST(ControllableApplianceInfo, ConfInfoTurnOnModeFallsBackToUserDefault) {
  const struct {
    std::int32_t raw;
    TurnOnMode mode;
  } cases[] = {{2, TurnOnMode::TurnOffValue},
               {1, TurnOnMode::UserDefault},
               {0, TurnOnMode::UserDefault},
               {3, TurnOnMode::UserDefault},
               {-1, TurnOnMode::UserDefault}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(ConfInfo(DeviceTypeSet::SonDimmer_1D, c.raw, 0, 0, 1, 1, 1, 1, {}).turnOnMode,
              c.mode);
  }
}

// Each speed gets its own value so a clamp applied to the wrong field shows.
TEST(ControllableApplianceInfo, ConfInfoClampsTheSpeeds) {
  // The first two speeds are held to 1..15 and the two slow ones to 1..60. The row of 16s
  // separates the limits: 16 drops to 15 in the first pair but passes unchanged in the second. The
  // lowest 32-bit value is written as -2147483647 - 1 because the literal 2147483648 does not fit
  // a 32-bit int.
  const struct {
    std::int32_t raw[4];
    std::int32_t clamped[4];
  } cases[] = {
      {{0, 0, 0, 0}, {1, 1, 1, 1}},
      {{-7, -1, -60, -2147483647 - 1}, {1, 1, 1, 1}},
      {{16, 16, 16, 16}, {15, 15, 16, 16}},
      {{15, 14, 61, 60}, {15, 14, 60, 60}},
      {{2147483647, 3, 2147483647, 59}, {15, 3, 60, 59}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.raw));
    const auto conf = confWithSpeeds(c.raw[0], c.raw[1], c.raw[2], c.raw[3]);
    EXPECT_EQ(conf.brightAdjSpeed, c.clamped[0]);
    EXPECT_EQ(conf.onOffBrightAdjSpeed, c.clamped[1]);
    EXPECT_EQ(conf.slowlyOnBrightAdjSpeed, c.clamped[2]);
    EXPECT_EQ(conf.slowlyOffBrightAdjSpeed, c.clamped[3]);
  }
}

// For colour lamps the first list entry lands in the lowest byte, so {255, 128, 0, 100} packs to
// 0x640080FF. A fifth entry fills the next byte up and a sixth is dropped. With fewer than four
// entries the word is 0, and the single number 77 is still not used.
TEST(ControllableApplianceInfo, ConfInfoTurnOnWordByDeviceType) {
  const struct {
    DeviceTypeSet type;
    std::int32_t turnOnRaw;
    std::vector<std::int32_t> list;
    std::uint64_t word;
  } cases[] = {
      // Colour lamps take the list and ignore the single number.
      {DeviceTypeSet::SonRGBWLED, 77, {255, 128, 0, 100}, 0x64'00'80'FF},
      {DeviceTypeSet::SonRGBWLED, 77, {1, 2, 3, 4, 5, 6}, 0x05'04'03'02'01},
      {DeviceTypeSet::SonRGBLED, 77, {1, 2, 3, 4}, 0x04'03'02'01},
      {DeviceTypeSet::SonRGBWLED, 77, {255, 128, 0}, 0},
      {DeviceTypeSet::SonRGBLED, 77, {}, 0},
      // Every other type takes the number, widened with its sign.
      {DeviceTypeSet::SonDimmer_1D, 80, {1, 2, 3, 4}, 80},
      {DeviceTypeSet::SonTempLED, -1, {}, kAllBits},
      {DeviceTypeSet::MomSon, -2147483647 - 1, {}, 0xFFFF'FFFF'8000'0000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(name(c.type));
    const ConfInfo conf(c.type, 1, c.turnOnRaw, 0, 1, 1, 1, 1, c.list);
    EXPECT_EQ(conf.turnOnBrightPercent.getRawValue(), c.word);
  }

  // A colour number outside a byte stays in its own channel.
  const ConfInfo spill(DeviceTypeSet::SonRGBWLED, 1, 0, 0, 1, 1, 1, 1, {-1, 0, 0, 0});
  // The -1 for red is cut to its low byte, 0xFF. Packed without that cut, its sign bits would run
  // into green and the channels above.
  EXPECT_EQ(spill.turnOnBrightPercent.getColor(Rgbw::Red), 0xFFu);
  EXPECT_EQ(spill.turnOnBrightPercent.getColor(Rgbw::Green), 0u);

  // Minimum brightness is built from its single number even for a colour lamp, unlike the turn-on
  // word. A negative value is sign-extended, so -1 sets all 64 bits.
  EXPECT_EQ(ConfInfo(DeviceTypeSet::SonDimmer_1D, 1, 0, -1, 1, 1, 1, 1, {})
                .minBrightPercent.getRawValue(),
            kAllBits);
  EXPECT_EQ(
      ConfInfo(DeviceTypeSet::SonRGBLED, 1, 0, 10, 1, 1, 1, 1, {}).minBrightPercent.getRawValue(),
      10u);
}

// The constructors take their numbers in another order than the fields stand in; distinct
// values show a swap.
TEST(ControllableApplianceInfo, AirQualityArgumentOrder) {
  // hcho and tvoc are divided by 1000 and temperature by 10, so the inputs 14000, 15000 and 160
  // are sized to come out as 14, 15 and 16, still distinct from their neighbours.
  const ControllableApplianceInfo::AirQualityInfo info(11, 12, 13, 14000, 15000, 160, 17, 18, "GW",
                                                       DeviceTypeSet::EnvMonitor_W, 2, 9);
  EXPECT_EQ(info.sn, "GW");
  EXPECT_EQ(info.deviceTypeSet, DeviceTypeSet::EnvMonitor_W);
  EXPECT_EQ(info.applianceIndex, 2);
  EXPECT_EQ(info.subDevType, 9);
  EXPECT_EQ(info.pm1_0, 11);
  EXPECT_EQ(info.pm2_5, 12);
  EXPECT_EQ(info.pm10, 13);
  EXPECT_EQ(info.hcho, 14);
  EXPECT_EQ(info.tvoc, 15);
  EXPECT_EQ(info.temperature, 16);
  EXPECT_EQ(info.humidity, 17);
  EXPECT_EQ(info.aqi, 18);

  // Here the sub-type comes first and the serial, device type and index come last, whereas
  // AirQualityInfo ends with its sub-type.
  const ControllableApplianceInfo::AirQualityPlusInfo plus(7, 21, 22, 23, 24000, 25000, 260, 27, 28,
                                                           29, 30, 31, "GW2",
                                                           DeviceTypeSet::EnvMonitorPlus_W, 3);
  EXPECT_EQ(plus.subDevType, 7);
  EXPECT_EQ(plus.sn, "GW2");
  EXPECT_EQ(plus.deviceTypeSet, DeviceTypeSet::EnvMonitorPlus_W);
  EXPECT_EQ(plus.applianceIndex, 3);
  EXPECT_EQ(plus.pm1_0, 21);
  EXPECT_EQ(plus.pm2_5, 22);
  EXPECT_EQ(plus.pm10, 23);
  EXPECT_EQ(plus.hcho, 24);
  EXPECT_EQ(plus.tvoc, 25);
  EXPECT_EQ(plus.temperature, 26);
  EXPECT_EQ(plus.humidity, 27);
  EXPECT_EQ(plus.co2, 28);
  EXPECT_EQ(plus.lux, 29);
  EXPECT_EQ(plus.aqi, 30);
  EXPECT_EQ(plus.batt, 31);
}

// Division drops the fraction instead of rounding down: -1999 / 1000 gives -1, not -2, and -55 /
// 10 gives -5. The last row shows that the 32-bit extremes scale without overflow.
TEST(ControllableApplianceInfo, AirQualityScalesTowardZero) {
  const struct {
    std::int32_t hchoRaw, tvocRaw, temperatureRaw;
    std::int32_t hcho, tvoc, temperature;
  } cases[] = {
      {1999, 999, 255, 1, 0, 25},
      {-1999, -1000, -55, -1, -1, -5},
      {-2147483647 - 1, 2147483647, -2147483647 - 1, -2147483, 2147483, -214748364},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hchoRaw);
    const ControllableApplianceInfo::AirQualityInfo info(0, 0, 0, c.hchoRaw, c.tvocRaw,
                                                         c.temperatureRaw, 0, 0, "GW",
                                                         DeviceTypeSet::EnvMonitor_W, 0, 0);
    EXPECT_EQ(info.hcho, c.hcho);
    EXPECT_EQ(info.tvoc, c.tvoc);
    EXPECT_EQ(info.temperature, c.temperature);
    // The same row must give the same results in both types. The leading sub-type shifts the three
    // raw readings one argument further along than in the call above.
    const ControllableApplianceInfo::AirQualityPlusInfo plus(0, 0, 0, 0, c.hchoRaw, c.tvocRaw,
                                                             c.temperatureRaw, 0, 0, 0, 0, 0, "GW",
                                                             DeviceTypeSet::EnvMonitorPlus_W, 0);
    EXPECT_EQ(plus.hcho, c.hcho);
    EXPECT_EQ(plus.tvoc, c.tvoc);
    EXPECT_EQ(plus.temperature, c.temperature);
  }
}

} // namespace
} // namespace vaxo

#include <vaxo/creator/config_cmd_creator.hpp>

#include "support/command_text.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace vaxo {
namespace {

using C = ConfigCmdCreator;
using V = ProtocolVersion;
using DT = DeviceTypeSet;
using S = OnOffStatus;
constexpr auto kFirm = FactoryID::TAVORA_NEUTRAL;
constexpr const char *kSn = "GW-0001";
constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();

// Red 255, Green 128, Blue 0, Bright 100, W 50, and bytes 5 to 7 set as well.
constexpr std::uint64_t kColour = 0x332211'32'64'00'80'FFull;

// confMask is the hexadecimal text of one bit at the appliance index: index 5 gives 20 and index
// 33 gives 200000000. A negative index leaves the mask empty while the setting is still sent. The
// gateway's own relays use another shape, with two bits of state per relay: Reserve is 3, so relay
// 1 gives 3 << 2 = C, with the mask 1 << 1 = 2.
const test::GoldenCommand kGolden[] = {
    {"power-on state of another type",
     [](V v) {
       return C::modifyApplianceOnOffStatus(kSn, DT::SonDimmer_1D, 5, S::Follow, kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("sonDimmer_1D":{"confMask":"20","powerOnStatus":[2]}})"},
    {"power-on state of another type, negative index",
     [](V v) { return C::modifyApplianceOnOffStatus(kSn, DT::SonSW_1D, -1, S::On, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("sonSW_1D":{"confMask":"","powerOnStatus":[1]}})"},
    {"power-on state of the gateway's relay 1",
     [](V v) {
       return C::modifyApplianceOnOffStatus(kSn, DT::MomSon, 1, S::Reserve, FactoryID::QEX, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":342550,"cmd":"set",)"
     R"("mom_son":{"onOffStatus":"C","onOffRlyMask":"2"}})"},
    {"power-on state of a gateway index past its relays",
     [](V v) { return C::modifyApplianceOnOffStatus(kSn, DT::MomSon, 3, S::On, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set","mom_son":{}})"},
    {"minimum brightness",
     [](V v) { return C::setMinBrightPercent(kSn, DT::SonDimmer_2D, 0, 30, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("sonDimmer_2D":{"confMask":"1","minBrightPercent":[30]}})"},
    {"turn-on brightness",
     [](V v) { return C::setTurnOnBrightPercent(kSn, DT::SonDimmer_2D, 5, 60, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("sonDimmer_2D":{"confMask":"20","turnOnBrightPercent":[60]}})"},
    {"turn-on colour of an RGBW lamp",
     [](V v) {
       return C::setRGBWTurnOnColor(kSn, DT::SonRGBWLED, 2, ParaStructure(kColour), kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("sonRGBWLED":{"confMask":"4","turnOnBrightPercent":[255,128,0,100,50]}})"},
    {"turn-on colour of an RGB lamp",
     [](V v) {
       return C::setRGBWTurnOnColor(kSn, DT::SonRGBLED, 0, ParaStructure(kColour), kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("sonRGBLED":{"confMask":"1","turnOnBrightPercent":[255,128,0,100]}})"},
    {"brightness change speed",
     [](V v) { return C::setOnOffBrightAdjustSpeed(kSn, DT::SonDimmer_3D, 33, 7, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("sonDimmer_3D":{"confMask":"200000000","onOffBrightAdjSpeed":[7]}})"},
};

TEST(ConfigCmdCreator, GoldenCommandsInEveryVersion) { test::expectGoldenInEveryVersion(kGolden); }

// The compact text of the payload under the device type's wire string.
std::string payload(const std::string &framed, DeviceTypeSet type) {
  // The object is moved out of the temporary value, so it stays valid on the next line. Boost.JSON
  // keeps members in insertion order, so the text returned still shows the order in which they
  // were sent. A command under another type makes at() throw and the test fail.
  const auto json = boost::json::parse(test::frameBody(framed)).as_object();
  return boost::json::serialize(json.at(raw(type)));
}

// Each relay's two bits; a negative index wraps to a high channel in 32-bit arithmetic (the
// doubling of the most negative index wraps to channel 0), and an index past the relays sends
// nothing to set.
TEST(ConfigCmdCreator, GatewayRelayPowerOnStateChannels) {
  struct Relay {
    std::int32_t index;
    const char *mask;
  };
  const Relay relays[] = {{0, "1"}, {1, "2"}, {2, "4"}, {3, nullptr}, {-1, ""}, {kIntMin, ""}};
  struct Row {
    OnOffStatus state;
    const char *channel[std::extent_v<decltype(relays)>]; // a local class may not use relays
  };
  const Row rows[] = {
      {S::Off, {"0", "0", "0", nullptr, "0", "0"}},
      {S::On, {"1", "4", "10", nullptr, "40000000", "1"}},
      {S::Follow, {"2", "8", "20", nullptr, "FFFFFFFF80000000", "2"}},
      {S::Reserve, {"3", "C", "30", nullptr, "FFFFFFFFC0000000", "3"}},
  };
  for (const Row &row : rows) {
    for (std::size_t r = 0; r < std::size(relays); ++r) {
      SCOPED_TRACE(std::string(name(row.state)) + " on relay " + std::to_string(relays[r].index));
      const std::string expected = row.channel[r] == nullptr
                                       ? "{}"
                                       : std::string(R"({"onOffStatus":")") + row.channel[r] +
                                             R"(","onOffRlyMask":")" + relays[r].mask + R"("})";
      EXPECT_EQ(payload(C::modifyApplianceOnOffStatus(kSn, DT::MomSon, relays[r].index, row.state,
                                                      kFirm, V::V1),
                        DT::MomSon),
                expected);
    }
  }
  EXPECT_EQ(payload(C::modifyApplianceOnOffStatus(kSn, DT::MomSon, kIntMax, S::On, kFirm, V::V1),
                    DT::MomSon),
            "{}");
}

TEST(ConfigCmdCreator, SettingsAreClampedWithSignedBounds) {
  using Builder = std::string (*)(std::string_view, DeviceTypeSet, std::int32_t, std::int32_t,
                                  FactoryID, ProtocolVersion);
  struct Setting {
    const char *key;
    Builder build;
    std::int32_t low;
    std::int32_t high;
  };
  // The three builders share one signature, so one loop can call them through a function pointer.
  // The speed's lower bound is 1, so a speed of 0 is raised to 1, whereas 0 percent is a valid
  // brightness.
  const Setting settings[] = {
      {"minBrightPercent", C::setMinBrightPercent, 0, 100},
      {"turnOnBrightPercent", C::setTurnOnBrightPercent, 0, 100},
      {"onOffBrightAdjSpeed", C::setOnOffBrightAdjustSpeed, 1, 15},
  };
  for (const Setting &s : settings) {
    struct Case {
      std::int32_t value;
      std::int32_t sent;
    };
    // The cases step across both bounds: for the speed, 0 and 1 send 1, 2 sends 2, 14 sends 14,
    // and 15 and 16 send 15. The negative values matter most, because an unsigned comparison would
    // see -1 as a huge number and send the upper bound.
    const Case cases[] = {
        {kIntMin, s.low},       {-1, s.low},
        {s.low - 1, s.low},     {s.low, s.low},
        {s.low + 1, s.low + 1}, {s.high - 1, s.high - 1},
        {s.high, s.high},       {s.high + 1, s.high},
        {kIntMax, s.high},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(s.key) + " " + std::to_string(c.value));
      EXPECT_EQ(payload(s.build(kSn, DT::SonDimmer_1D, 0, c.value, kFirm, V::V1), DT::SonDimmer_1D),
                R"({"confMask":"1",")" + std::string(s.key) + R"(":[)" + std::to_string(c.sent) +
                    "]}");
    }
  }
}

// Bytes 0 to 3 always, byte 4 (W) for the RGBW lamp only, even when it is 0; bytes 5 to 7 never.
TEST(ConfigCmdCreator, TurnOnColourBytes) {
  struct Case {
    DeviceTypeSet type;
    std::uint64_t word;
    const char *bytes;
  };
  // The second row has byte 4 at zero between bytes of FF: the 0 must still be sent as the fifth
  // value, and the FF bytes above it must be left out. The gateway type with all bits set still
  // sends four values.
  const Case cases[] = {
      {DT::SonRGBWLED, kColour, "[255,128,0,100,50]"},
      {DT::SonRGBWLED, 0xFFFFFF'00'FF'FF'FF'FFull, "[255,255,255,255,0]"},
      {DT::SonRGBLED, kColour, "[255,128,0,100]"},
      {DT::SonTempLED, kColour, "[255,128,0,100]"},
      {DT::MomSon, ~std::uint64_t{0}, "[255,255,255,255]"},
      {DT::SonRGBWLED, 0, "[0,0,0,0,0]"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(raw(c.type)) + " " + std::to_string(c.word));
    EXPECT_EQ(
        payload(C::setRGBWTurnOnColor(kSn, c.type, 0, ParaStructure(c.word), kFirm, V::V1), c.type),
        std::string(R"({"confMask":"1","turnOnBrightPercent":)") + c.bytes + "}");
  }
}

} // namespace
} // namespace vaxo

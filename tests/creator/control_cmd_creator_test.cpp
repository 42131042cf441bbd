/*
 * Checks the commands that act on appliances at once: switching, dimming, colour, infrared,
 * curtains and triggers. The golden table fixes the full text of each kind of command in every
 * version. A second table of delayed builder calls runs clamping and number packing at their
 * limits, parsing each V1 command and reading one member back as a signed integer. The last test
 * treats the trigger record as a plain value: printing, equality, hashing, and JSON in both
 * directions.
 */
#include <vaxo/creator/control_cmd_creator.hpp>
#include <vaxo/kit/record_json.hpp>

#include "support/command_text.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace vaxo {
namespace {

using C = ControlCmdCreator;
using PS = ParaStructure;
using V = ProtocolVersion;
constexpr auto kFirm = FactoryID::TAVORA_NEUTRAL;
constexpr const char *kSn = "GW-0001";

// rlyMask names the appliances as bits in hexadecimal text, and rlyAction holds the bits to switch
// on: equal to the mask for on, 0 for off. Index 33 gives 200000000, so the mask reaches beyond 32
// bits. With no valid appliance the mask is empty; then on sends an empty action too, while off
// still sends 0. Dimming and colour commands also carry the relay bits, so they switch the
// appliance on as well as setting its value.
const test::GoldenCommand kGolden[] = {
    {"on, appliance 0 of the gateway's relays",
     [](V v) { return C::controlApplianceOnOff(kSn, DeviceTypeSet::MomSon, 0, true, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("mom_son":{"rlyMask":"1","rlyAction":"1"}})"},
    {"off, appliance 33, another firm",
     [](V v) {
       return C::controlApplianceOnOff(kSn, DeviceTypeSet::SonSW_2D, 33, false, FactoryID::QEX, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":342550,"cmd":"set",)"
     R"("sonSW_2D":{"rlyMask":"200000000","rlyAction":"0"}})"},
    {"on, negative appliance index",
     [](V v) { return C::controlApplianceOnOff(kSn, DeviceTypeSet::MomSon, -1, true, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("mom_son":{"rlyMask":"","rlyAction":""}})"},
    {"off, negative appliance index",
     [](V v) { return C::controlApplianceOnOff(kSn, DeviceTypeSet::MomSon, -1, false, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("mom_son":{"rlyMask":"","rlyAction":"0"}})"},
    {"an input detector still gets a complete command",
     [](V v) {
       return C::controlApplianceOnOff(kSn, DeviceTypeSet::RemoteController, 1, true, kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("remoteController":{"rlyMask":"2","rlyAction":"2"}})"},
    {"group on, appliances 0 and 2",
     [](V v) {
       // The list is out of order on purpose: bits 0 and 2 combine to 1 + 4 = 5 whichever comes
       // first, as in the group-off row below.
       return C::controlApplianceGroupOnOff(kSn, DeviceTypeSet::MomSon, {2, 0}, true, kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("mom_son":{"rlyMask":"5","rlyAction":"5"}})"},
    {"group off, appliances 0 and 2",
     [](V v) {
       return C::controlApplianceGroupOnOff(kSn, DeviceTypeSet::MomSon, {0, 2}, false, kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("mom_son":{"rlyMask":"5","rlyAction":"0"}})"},
    {"group on, no appliance",
     [](V v) {
       // An empty group must give the same text as the single command gives for a negative index.
       return C::controlApplianceGroupOnOff(kSn, DeviceTypeSet::MomSon, {}, true, kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("mom_son":{"rlyMask":"","rlyAction":""}})"},
    {"group off, no appliance",
     [](V v) {
       return C::controlApplianceGroupOnOff(kSn, DeviceTypeSet::MomSon, {}, false, kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("mom_son":{"rlyMask":"","rlyAction":"0"}})"},
    {"brightness",
     [](V v) { return C::brightAdjust(kSn, DeviceTypeSet::SonDimmer_2D, 1, 40, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set","sonDimmer_2D":)"
     R"({"rlyMask":"2","rlyAction":"2","brightPercentMask":"2","brightPercent":40}})"},
    {"colour temperature",
     [](V v) {
       // Brightness sits in the low byte and temperature in the next one: 50 + 256 * 30 = 7730.
       return C::temperatureParaAdjust(kSn, DeviceTypeSet::SonTempLED, 0, 50, 30, kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set","sonTempLED":)"
     R"({"rlyMask":"1","rlyAction":"1","brightPercentMask":"1","brightPercent":7730}})"},
    {"colour word",
     [](V v) {
       // The word goes out whole as a decimal number: 0x644080FF is 1681948927. Its position bit,
       // 1 << 2, appears in paraMask as well as in the relay fields.
       return C::rgbwParaAdjust(kSn, DeviceTypeSet::SonRGBWLED, 2, PS(0x644080FF), kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set","sonRGBWLED":)"
     R"({"rlyMask":"4","rlyAction":"4","paraMask":"4","para":1681948927}})"},
    {"infrared",
     [](V v) { return C::irControl(kSn, DeviceTypeSet::SonIR, 0, PS::IrCmd::Send, 3, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("sonIR":{"paraMask":"1","para":4099}})"},
    {"curtain",
     [](V v) {
       return C::curtainControl(kSn, DeviceTypeSet::SonCurtain_1D, 1, PS::CurtainAction::Close,
                                kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("sonCurtain_1D":{"curtainMask":"2","curtainAction":1}})"},
    {"positioned curtain",
     [](V v) {
       return C::curtainWithLocationControl(kSn, DeviceTypeSet::SonCurtainLoc, 0, PS(55), kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
     R"("sonCurtainLoc":{"paraMask":"1","para":55}})"},
    {"trigger", [](V v) { return C::activateTrigger(kSn, 2, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"doTrigger","triggerIndex":2})"},
};

TEST(ControlCmdCreator, GoldenCommandsInEveryVersion) { test::expectGoldenInEveryVersion(kGolden); }

// The number each value-carrying command sends, checked as a signed JSON integer.
TEST(ControlCmdCreator, ClampsAndWordEncodings) {
  struct Case {
    const char *what;
    // The call is stored and made later inside the loop, so a failure or exception in a builder is
    // reported under its own case name. std::function is needed because the helpers below return
    // lambdas of different types.
    std::function<std::string()> build;
    DeviceTypeSet type;
    const char *key;
    std::int64_t sent;
  };
  constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();
  const auto bright = [](std::int32_t percent) {
    // The inner lambda must copy percent, since it runs after the outer call has returned and a
    // reference would dangle. The other helpers capture by value for the same reason.
    return
        [=] { return C::brightAdjust(kSn, DeviceTypeSet::SonDimmer_1D, 0, percent, kFirm, V::V1); };
  };
  // Each half is clamped to 0 to 100 before the two are packed: 120 and 200 become 100 + 256 * 100
  // = 25700. Packing first would let a brightness above 255 or below 0 spill into the temperature.
  const auto temperature = [](std::int32_t b, std::int32_t t) {
    return [=] {
      return C::temperatureParaAdjust(kSn, DeviceTypeSet::SonTempLED, 0, b, t, kFirm, V::V1);
    };
  };
  // The word is not clamped, and its 64 bits are reread as signed, so all bits set is sent as -1.
  const auto rgbw = [](std::uint64_t word) {
    return [=] {
      return C::rgbwParaAdjust(kSn, DeviceTypeSet::SonRGBWLED, 0, PS(word), kFirm, V::V1);
    };
  };
  // The command code is a multiple of 4096 and the index is simply added, without a range check:
  // Send with 3 gives 4096 + 3 = 4099, Send with 16 gives 4112, and Send with -1 gives 4095, which
  // no longer contains the Send code.
  const auto ir = [](PS::IrCmd cmd, std::int32_t index) {
    return [=] { return C::irControl(kSn, DeviceTypeSet::SonIR, 0, cmd, index, kFirm, V::V1); };
  };
  const auto curtain = [](PS::CurtainAction action) {
    return [=] {
      return C::curtainControl(kSn, DeviceTypeSet::SonCurtain_2D, 0, action, kFirm, V::V1);
    };
  };
  // The helper takes a full 64-bit word because the limit applies to all of it. Positions above
  // 100 are cut to 100 except the codes 253, 254 and 255, which pass unchanged. 0x1FF has 255 in
  // its low byte but is 511 as a whole, so 100 is sent; the top bit alone must also count as
  // large, not as negative.
  const auto located = [](std::uint64_t word) {
    return [=] {
      return C::curtainWithLocationControl(kSn, DeviceTypeSet::SonCurtainLoc, 0, PS(word), kFirm,
                                           V::V1);
    };
  };
  const auto locCode = [](PS::CurtainWithLocAction code) {
    return static_cast<std::uint64_t>(raw(code));
  };
  using DT = DeviceTypeSet;
  const Case cases[] = {
      {"bright 0", bright(0), DT::SonDimmer_1D, "brightPercent", 0},
      {"bright 100", bright(100), DT::SonDimmer_1D, "brightPercent", 100},
      {"bright 150", bright(150), DT::SonDimmer_1D, "brightPercent", 100},
      {"bright -20", bright(-20), DT::SonDimmer_1D, "brightPercent", 0},
      {"bright int min", bright(kIntMin), DT::SonDimmer_1D, "brightPercent", 0},
      {"bright int max", bright(kIntMax), DT::SonDimmer_1D, "brightPercent", 100},
      {"temp 50/30", temperature(50, 30), DT::SonTempLED, "brightPercent", 50 + 256 * 30},
      {"temp 120/200 capped", temperature(120, 200), DT::SonTempLED, "brightPercent", 25700},
      {"temp 100/100", temperature(100, 100), DT::SonTempLED, "brightPercent", 25700},
      {"temp -1/0 raised to 0", temperature(-1, 0), DT::SonTempLED, "brightPercent", 0},
      {"temp 0/-100 raised to 0", temperature(0, -100), DT::SonTempLED, "brightPercent", 0},
      {"temp int min/max", temperature(kIntMin, kIntMax), DT::SonTempLED, "brightPercent",
       256 * 100},
      {"rgbw top bit", rgbw((std::uint64_t{1} << 63) | 0xFF), DT::SonRGBWLED, "para",
       std::numeric_limits<std::int64_t>::min() + 0xFF},
      {"rgbw all bits", rgbw(~std::uint64_t{0}), DT::SonRGBWLED, "para", -1},
      {"rgbw effect mode", rgbw(std::uint64_t{251} << 24), DT::SonRGBWLED, "para", 251LL << 24},
      {"ir send 3", ir(PS::IrCmd::Send, 3), DT::SonIR, "para", 4099},
      {"ir learn 0", ir(PS::IrCmd::Learn, 0), DT::SonIR, "para", 8192},
      {"ir delete 15", ir(PS::IrCmd::Delete, 15), DT::SonIR, "para", 12303},
      {"ir send 16 runs into bit 4", ir(PS::IrCmd::Send, 16), DT::SonIR, "para", 4112},
      {"ir send -1 lowers the sum", ir(PS::IrCmd::Send, -1), DT::SonIR, "para", 4095},
      {"curtain stop", curtain(PS::CurtainAction::Stop), DT::SonCurtain_2D, "curtainAction", 0},
      {"curtain close", curtain(PS::CurtainAction::Close), DT::SonCurtain_2D, "curtainAction", 1},
      {"curtain open", curtain(PS::CurtainAction::Open), DT::SonCurtain_2D, "curtainAction", 2},
      {"located 0", located(0), DT::SonCurtainLoc, "para", 0},
      {"located 55", located(55), DT::SonCurtainLoc, "para", 55},
      {"located 100", located(100), DT::SonCurtainLoc, "para", 100},
      {"located 101 capped", located(101), DT::SonCurtainLoc, "para", 100},
      {"located 252 capped", located(252), DT::SonCurtainLoc, "para", 100},
      {"located Initial", located(locCode(PS::CurtainWithLocAction::Initial)), DT::SonCurtainLoc,
       "para", 253},
      {"located ChangeDirection", located(locCode(PS::CurtainWithLocAction::ChangeDirection)),
       DT::SonCurtainLoc, "para", 254},
      {"located Stop", located(locCode(PS::CurtainWithLocAction::Stop)), DT::SonCurtainLoc, "para",
       255},
      {"located 256 capped", located(256), DT::SonCurtainLoc, "para", 100},
      {"located 255 in a higher byte capped", located(0x1FF), DT::SonCurtainLoc, "para", 100},
      {"located top bit capped", located(std::uint64_t{1} << 63), DT::SonCurtainLoc, "para", 100},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const auto json = boost::json::parse(test::frameBody(c.build())).as_object();
    const boost::json::value &sent = json.at(raw(c.type)).as_object().at(c.key);
    // Boost.JSON parses an integer too large for a signed 64-bit number as unsigned, so a colour
    // word written as 18446744073709551615 instead of -1 stops here. The assertion has to come
    // first, because as_int64 throws on any other kind and would hide the value that was sent.
    ASSERT_TRUE(sent.is_int64()) << sent;
    EXPECT_EQ(sent.as_int64(), c.sent);
  }
}

TEST(ControlCmdCreator, ActivateTriggerParaIsAValueRecord) {
  using Para = C::ActivateTriggerPara;
  const Para para{"GW-0001", 17, 123456, "doTrigger", 2};
  EXPECT_EQ(toString(para),
            "ActivateTriggerPara(sn=GW-0001, seq=17, factoryID=123456, cmd=doTrigger, "
            "triggerIndex=2)");

  Para copy = para;
  EXPECT_EQ(copy, para);
  // Equal records must hash alike or the set below could keep both copies. The reverse is not
  // tested, since different records may share a hash.
  EXPECT_EQ(std::hash<Para>{}(copy), std::hash<Para>{}(para));
  copy.triggerIndex = 3;
  EXPECT_NE(copy, para);
  // The duplicate para collapses, leaving para and the changed copy. The extra parentheses keep
  // the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ((std::unordered_set<Para>{para, para, copy}.size()), 2u);

  const std::string text = toJsonText(para);
  EXPECT_EQ(text, R"({"sn":"GW-0001","seq":17,"factoryID":123456,"cmd":"doTrigger",)"
                  R"("triggerIndex":2})");
  EXPECT_EQ(boost::json::value_to<Para>(boost::json::parse(text)), para);
  for (const char *missing : {"sn", "seq", "factoryID", "cmd", "triggerIndex"}) {
    SCOPED_TRACE(missing);
    // The text is parsed afresh on each pass, so exactly one key is missing each time. Every field
    // is thus shown to be required, with no default filled in.
    boost::json::object partial = boost::json::parse(text).as_object();
    partial.erase(missing);
    EXPECT_THROW(boost::json::value_to<Para>(boost::json::value(partial)), std::invalid_argument);
  }
}

} // namespace
} // namespace vaxo

/*
 * Checks the commands that define linkage: user actions, and triggers with their actions, delays
 * and status. Lists of Booleans go out as hex masks in which entry 0 is the lowest bit, and a mask
 * without a set bit is an empty text. The golden table fixes the wording, and the later tests take
 * on what a fixed text can't show: the returned sequence number, the device type codes and the
 * 64-bit parameter words. addAction returns its text together with the number, so its golden rows
 * pick out cmd.
 */
#include <vaxo/creator/linkage_cmd_creator.hpp>

#include "support/command_text.hpp"
#include "support/record_forms.hpp"

#include <vaxo/protocol/para_structure.hpp>

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vaxo {
namespace {

using L = LinkageCmdCreator;
using V = ProtocolVersion;
constexpr auto kFirm = FactoryID::TAVORA_NEUTRAL;
constexpr const char *kSn = "GW-0001";

const test::GoldenCommand kGolden[] = {
    {"user action on the gateway's relays",
     [](V v) {
       // Entries 0 and 2 give 1 + 4 = 5 and three set entries give 7. The parameters themselves
       // travel as signed numbers in an array, and only their mask is hex text.
       return L::addAction(kSn, DeviceTypeSet::MomSon, {true, false, true}, {true, true, true},
                           {254, -1}, {true, false, true}, kFirm, v)
           .cmd;
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"addAction","devType":1,)"
     R"("rlyAction":"5","rlyMask":"7","para":[254,-1],"paraMask":"5"})"},
    {"user action with nothing in it, for a type without a code",
     [](V v) { return L::addAction(kSn, DeviceTypeSet::Unknown, {}, {}, {}, {}, kFirm, v).cmd; },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"addAction","devType":0,)"
     R"("rlyAction":"","rlyMask":"","para":[],"paraMask":""})"},
    {"trigger 3 runs actions 0 and 5 when index 1 is on and index 2 off",
     [](V v) {
       // Actions 0 and 5 give 1 + 32 = 33, which is 21 in hex. The mask 6 names triggers 1 and 2
       // as the ones that count, and the status 2 wants the first of them on and the other off.
       return L::setTriggerAction(kSn, 3, {true, false, false, false, false, true},
                                  {false, true, false}, {false, true, true}, kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"setTriggerAction",)"
     R"("triggerIndex":3,"actionMask":"21","triggerStatus":"2","triggerMask":"6"})"},
    {"all four default actions",
     [](V v) {
       // Entry 0 stays false and entries 1 to 4 are set, so the mask is 2 + 4 + 8 + 16 = 30, or 1E
       // in hex.
       return L::setTriggerDefaultAction(kSn, 1, {false, true, true, true, true}, kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"setTriggerDefaultAction",)"
     R"("triggerIndex":1,"defaultActionMask":"1E"})"},
    {"negative delay", [](V v) { return L::setTriggerDelay(kSn, 2, -5, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"setTriggerDelay",)"
     R"("triggerIndex":2,"delay":-5})"},
    {"status of triggers 0 and 2",
     [](V v) {
       // Trigger 2 is in the mask (1 + 4 = 5) but not in the status, which is how a trigger is
       // switched off; trigger 1 is in neither and is left out of the command.
       return L::setTriggerStatus(kSn, {true, false, false}, {true, false, true}, FactoryID::QEX,
                                  v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":342550,"cmd":"setTriggerStatus",)"
     R"("triggerStatus":"1","triggerMask":"5"})"},
    {"emergency flags cleared on five triggers",
     [](V v) {
       // Five false flags give an empty text, not "0", so it is the mask 1F that tells which
       // triggers the command is about. The round brackets matter: they ask for five equal
       // entries, where braces would be read as a list of elements.
       return L::setEmergencyTrigger(kSn, std::vector<bool>(5, false), std::vector<bool>(5, true),
                                     kFirm, v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"setNoDisableTrigger",)"
     R"("noDisableTrigger":"","triggerMask":"1F"})"},
};

TEST(LinkageCmdCreator, GoldenCommandsInEveryVersion) { test::expectGoldenInEveryVersion(kGolden); }

// The caller matches the acknowledgement by the returned number, so it must be the one in the
// text, also inside the envelope (whose own "seq" the helper compares with the command's).
TEST(LinkageCmdCreator, AddActionReturnsTheSequenceNumberItWrote) {
  for (const V version : values<V>()) {
    SCOPED_TRACE(name(version));
    const AddActionCmdReturnType sent =
        L::addAction(kSn, DeviceTypeSet::MomSon, {true}, {true}, {}, {}, kFirm, version);
    // The version goes along because the command of a version 2 text has to be taken out of its
    // envelope before its number can be read.
    EXPECT_EQ(test::seqOf(test::commandJson(sent.cmd, version)), sent.seq);
  }

  // Without firm and version arguments the call must fall back to the firm code 123456 and to
  // version 2.
  const AddActionCmdReturnType shortForm =
      L::addAction(kSn, DeviceTypeSet::MomSon, {true}, {true}, {}, {});
  const std::string json = test::commandJson(shortForm.cmd, V::V2);
  // In a plain version the frame body is the command itself; a difference between the two shows
  // that the body is an envelope around it.
  EXPECT_NE(test::frameBody(shortForm.cmd), json) << "the short form frames in the envelope";
  const auto command = boost::json::parse(json).as_object();
  EXPECT_EQ(command.at("factoryID").as_int64(), 123456);
  EXPECT_EQ(command.at("seq").as_int64(), shortForm.seq);
}

TEST(LinkageCmdCreator, AddActionSendsTheNumericDeviceTypeCode) {
  struct Case {
    DeviceTypeSet type;
    std::int64_t code;
  };
  // The codes have gaps and go beyond one byte, so they can't be derived from a type's place in a
  // list. Unknown is sent as 0 and not refused.
  const Case cases[] = {
      {DeviceTypeSet::Unknown, 0},
      {DeviceTypeSet::MomSon, 1},
      {DeviceTypeSet::SonRGBWLED, 43},
      {DeviceTypeSet::EnvMonitorPlus_W, 312},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(name(c.type));
    const std::string framed = L::addAction(kSn, c.type, {}, {}, {}, {}, kFirm, V::V1).cmd;
    const auto command = boost::json::parse(test::frameBody(framed)).as_object();
    EXPECT_EQ(command.at("devType").as_int64(), c.code);
    // The status query uses the type's text as a JSON key, as in "mom_son"; here such a key must
    // not appear beside devType.
    EXPECT_FALSE(command.contains(raw(c.type))) << "the type travels only as its code";
  }
}

// Parameter words are 64-bit patterns; the gateway reads them back as signed numbers.
TEST(LinkageCmdCreator, AddActionSendsParameterWordsWithTheirBits) {
  const std::uint64_t topBit = std::uint64_t{1} << 63;
  // The words cover the top bit with a low byte, all bits set, bits 24 to 31 only, and all bits
  // but the top one.
  const std::vector<std::uint64_t> words = {topBit | 0xFE, ~std::uint64_t{0},
                                            std::uint64_t{0xFF} << 24, topBit - 1};
  std::vector<std::int64_t> paraList;
  for (const std::uint64_t word : words) {
    // The conversion to signed keeps the 64 bits, so a word with bit 63 set becomes a negative
    // number. Going through ParaStructure also checks that its raw value is the word it was built
    // from.
    paraList.push_back(static_cast<std::int64_t>(ParaStructure(word).getRawValue()));
  }
  const std::string framed =
      L::addAction(kSn, DeviceTypeSet::SonRGBWLED, {true}, {true}, paraList, {true}, kFirm, V::V1)
          .cmd;
  const auto para = boost::json::parse(test::frameBody(framed)).as_object().at("para").as_array();
  // The third word stays positive at 4278190080; had it passed through a signed 32-bit type, it
  // would arrive as -16777216.
  const std::vector<std::int64_t> expected = {std::numeric_limits<std::int64_t>::min() + 0xFE, -1,
                                              0xFF'00'00'00,
                                              std::numeric_limits<std::int64_t>::max()};
  // Stops here on a wrong length, as the loop below indexes para by the expected size.
  ASSERT_EQ(para.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(para[i].is_int64()) << para[i];
    EXPECT_EQ(para[i].as_int64(), expected[i]);
  }
}

// Masks within a record have different values, so two fields printed under each other's names
// would show. Texts appear without quotes and lists in square brackets.
TEST(LinkageCmdCreator, CommandRecordsNameEveryField) {
  test::expectRecordForms(
      L::AddActionPara{"GW", 7, 123456, "addAction", 43, "1", "3", {-1, 254}, "2"},
      "AddActionPara(sn=GW, seq=7, factoryID=123456, cmd=addAction, devType=43, rlyAction=1, "
      "rlyMask=3, para=[-1, 254], paraMask=2)");
  test::expectRecordForms(
      L::SetTriggerActionPara{"GW", 7, 123456, "setTriggerAction", 3, "21", "2", "6"},
      "SetTriggerActionPara(sn=GW, seq=7, factoryID=123456, cmd=setTriggerAction, "
      "triggerIndex=3, actionMask=21, triggerStatus=2, triggerMask=6)");
  test::expectRecordForms(
      L::SetTriggerDefaultActionPara{"GW", 7, 123456, "setTriggerDefaultAction", 3, "1E"},
      "SetTriggerDefaultActionPara(sn=GW, seq=7, factoryID=123456, "
      "cmd=setTriggerDefaultAction, triggerIndex=3, defaultActionMask=1E)");
  test::expectRecordForms(L::SetTriggerDelayPara{"GW", 7, 123456, "setTriggerDelay", 3, 60},
                          "SetTriggerDelayPara(sn=GW, seq=7, factoryID=123456, "
                          "cmd=setTriggerDelay, triggerIndex=3, delay=60)");
  test::expectRecordForms(L::SetTriggerStatusPara{"GW", 7, 123456, "setTriggerStatus", "1", "5"},
                          "SetTriggerStatusPara(sn=GW, seq=7, factoryID=123456, "
                          "cmd=setTriggerStatus, triggerStatus=1, triggerMask=5)");
  test::expectRecordForms(
      L::SetEmergencyTriggerPara{"GW", 7, 123456, "setNoDisableTrigger", "4", "6"},
      "SetEmergencyTriggerPara(sn=GW, seq=7, factoryID=123456, cmd=setNoDisableTrigger, "
      "noDisableTrigger=4, triggerMask=6)");
}

} // namespace
} // namespace vaxo

/*
 * Checks what ProtocolParser::parse makes of a gateway's JSON message. One full report is parsed
 * and its base, output device, input device and timer parts are compared with values worked out by
 * hand; many of these are masks, which arrive as hex text or as plain numbers and end up as lists
 * of bools with the lowest bit first. The other tests cover two parses of one object, a message
 * with no known key and a decoder that throws.
 */
#include <vaxo/parser/protocol_parser.hpp>

#include "support/test_data.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vaxo {
namespace {

using test::boolsAt;
using Bools = std::vector<bool>;

// A gateway's answer with every part filled: header, two device types, the input side with a
// trigger and a user action, and timers of both generations.
constexpr const char *kFullReport = R"({
  "sn":"GW-00012345","seq":"305419896","cmd":"getActionAck","serviceDomain":"lan.example",
  "protocolVersion":1,"factoryID":123456,"productionID":101,"hardwareID":3,
  "fwPath":"/fw/gw.bin","fwVersion":"2.10.7","confVer":12,"failure":0,
  "outputDeviceInstalled":"80000000002",
  "mom_son":{"rfInstall":"1","onlineStatus":"1","rlyStatus":"5","ledStatus":"7",
             "onOffStatus":"24","powerOnStatus":[1,0,2,9],"ver":"1.0.4"},
  "sonRGBWLED":{"rfInstall":"3","onlineStatus":"2","rlyStatus":"1","brightPercent":[80,40],
                "brightPercentMask":"3","para":[-1,1684111615],"paraMask":"1","ver":"1.2.0"},
  "inputDeviceInstalled":"3","ver":"3.1.2","triggerStatus":"5","noDisableTrigger":"1",
  "triggerInstalled":"F","trigger":[[0,201,2,0,3,0,1,1,4,30]],"inputDeviceIndex":2,
  "actionInstalled":"3","userAction":[[0,1,5,7,2,0,65535]],
  "timerInstalled":"1","timer":["1,18C5A3B2C00,7F,1,1,5,7"],
  "timerPara":[[2,1,1701388800000,62,3,0,1,1]]
})";

TEST(ProtocolParser, FullReportFieldByField) {
  // The JSON value is a temporary that is gone after this statement, so whatever is checked below
  // must be held by the content itself.
  const auto content = ProtocolParser::parse(boost::json::parse(kFullReport).as_object());

  const auto &base = *content->baseContent;
  EXPECT_EQ(base.sn, "GW-00012345");
  // The message carries seq as text, "305419896", while the content holds it as a number.
  EXPECT_EQ(base.seq, 305419896);
  EXPECT_EQ(base.cmd, Cmd::GetActionAck);
  EXPECT_EQ(base.serviceDomain, "lan.example");
  EXPECT_EQ(base.protocolVersion, ProtocolVersion::V1);
  EXPECT_EQ(base.factoryID, FactoryID::TAVORA_NEUTRAL);
  EXPECT_EQ(base.productionID, fromRaw<ProductionID>(101));
  // If fromRaw had no value for 101, the comparison above could hold between two empty results;
  // this line demands a real one.
  ASSERT_TRUE(base.productionID);
  EXPECT_EQ(base.hardwareID, 3);
  EXPECT_EQ(base.fwPath, "/fw/gw.bin");
  EXPECT_EQ(base.fwVersion->getString(), "2.10.7");
  EXPECT_EQ(base.confVer, 12);
  EXPECT_EQ(base.failure, 0);

  const auto &output = *content->outputDevContent;
  // Each hex digit gives four entries, so 11 digits make 44. The last digit, 2, sets entry 1 and
  // the leading 8 sets entry 43.
  EXPECT_EQ(output.outputDeviceInstalled, boolsAt(44, {1, 43})); // MomSon 1, SonRGBWLED 43
  const auto &devices = *output.devParaMap;
  // The entries are read by position below, so their order matters too. The size is asserted first
  // because indexing a shorter list would be undefined.
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].first, DeviceTypeSet::MomSon);
  const auto &relays = devices[0].second;
  EXPECT_EQ(relays.rfInstall, boolsAt(4, {0}));
  EXPECT_EQ(relays.onlineStatus, boolsAt(4, {0}));
  EXPECT_EQ(relays.rlyStatus, boolsAt(4, {0, 2}));
  EXPECT_EQ(relays.ledStatus, boolsAt(4, {0, 1, 2}));
  ASSERT_TRUE(relays.onOffStatus);
  // Two bits make one entry, and the list has 32 entries although the text has two digits. Hex 24
  // is binary 10 01 00, read from the right: 0 is Off, 1 is On, 2 is Follow.
  ASSERT_EQ(relays.onOffStatus->size(), 32u);
  EXPECT_EQ((*relays.onOffStatus)[0], OnOffStatus::Off);
  EXPECT_EQ((*relays.onOffStatus)[1], OnOffStatus::On);     // bit 2
  EXPECT_EQ((*relays.onOffStatus)[2], OnOffStatus::Follow); // bit 5
  // The message lists [1,0,2,9]; the 9 matches no status and leaves no entry, so three remain.
  EXPECT_EQ(relays.powerOnStatus,
            (std::vector<OnOffStatus>{OnOffStatus::On, OnOffStatus::Off, OnOffStatus::Follow}));
  EXPECT_EQ(relays.ver->getString(), "1.0.4");
  // mom_son has no such key, which leaves the field without a value rather than with an empty
  // list.
  EXPECT_FALSE(relays.brightPercent);
  EXPECT_EQ(devices[1].first, DeviceTypeSet::SonRGBWLED);
  const auto &lamp = devices[1].second;
  EXPECT_EQ(lamp.devType, DeviceTypeSet::SonRGBWLED);
  EXPECT_EQ(lamp.rfInstall, boolsAt(4, {0, 1}));
  EXPECT_EQ(lamp.brightPercent, (std::vector<std::int32_t>{80, 40}));
  EXPECT_EQ(lamp.brightPercentMask, boolsAt(4, {0, 1}));
  EXPECT_EQ(lamp.para, (std::vector<std::int32_t>{-1, 1684111615}));
  EXPECT_EQ(lamp.paraMask, boolsAt(4, {0}));
  EXPECT_EQ(lamp.ver->getString(), "1.2.0");

  const auto &input = *content->inputDevContent;
  EXPECT_EQ(input.inputDeviceInstalled, boolsAt(4, {0, 1}));
  EXPECT_EQ(input.ver->getString(), "3.1.2");
  EXPECT_EQ(input.triggerStatus, boolsAt(4, {0, 2}));
  EXPECT_EQ(input.noDisableTrigger, boolsAt(4, {0}));
  EXPECT_EQ(input.triggerInstalled, boolsAt(4, {0, 1, 2, 3}));
  EXPECT_EQ(input.inputDeviceIndex, 2);
  EXPECT_EQ(input.actionInstalled, boolsAt(4, {0, 1}));
  ASSERT_EQ(input.triggerParaList->size(), 1u);
  const auto &trigger = input.triggerParaList->front();
  // The row [0,201,2,0,3,0,1,1,4,30] is read by position. Its ten numbers fill nine fields, as
  // userActionMask takes two: 3 for the low 32 entries and 0 for the high 32.
  EXPECT_EQ(trigger.inputDeviceIndex, 0);
  EXPECT_EQ(trigger.inputDeviceType, DeviceTypeSet::RemoteController);
  EXPECT_EQ(trigger.triggerIndex, 2);
  EXPECT_EQ(trigger.subIndex, 0);
  EXPECT_EQ(trigger.userActionMask, boolsAt(64, {0, 1}));
  EXPECT_EQ(trigger.defaultActionMask, boolsAt(1, {0}));
  EXPECT_EQ(trigger.triggerStatus, boolsAt(1, {0}));
  // A mask sent as a number reaches only up to its highest set bit: 4 is binary 100 and gives
  // three entries, where the hex text "4" would give four.
  EXPECT_EQ(trigger.triggerMask, boolsAt(3, {2}));
  EXPECT_EQ(trigger.delay, 30);
  ASSERT_EQ(input.userActionParaList->size(), 1u);
  const auto &action = input.userActionParaList->front();
  EXPECT_EQ(action.actionIndex, 0);
  EXPECT_EQ(action.devType, DeviceTypeSet::MomSon);
  // From the row [0,1,5,7,2,0,65535]: 5 is binary 101, 7 is 111 and 2 is 10. The numbers behind
  // the three masks form paraList.
  EXPECT_EQ(action.rlyAction, boolsAt(3, {0, 2}));
  EXPECT_EQ(action.rlyMask, boolsAt(3, {0, 1, 2}));
  EXPECT_EQ(action.paraMask, boolsAt(2, {1}));
  ASSERT_EQ(action.paraList->size(), 2u);
  EXPECT_EQ((*action.paraList)[0].getRawValue(), 0u);
  EXPECT_EQ((*action.paraList)[1].getRawValue(), 65535u);

  const auto &timers = *content->timerContent;
  EXPECT_EQ(timers.timerInstalled, boolsAt(4, {0}));
  ASSERT_EQ(timers.timerParaV1List->size(), 1u);
  // Writing the timer back must give the very text of the message, which covers all seven of its
  // parts at once.
  EXPECT_EQ(timers.timerParaV1List->front().toTimerParaV1String(), "1,18C5A3B2C00,7F,1,1,5,7");
  ASSERT_EQ(timers.timerParaV2List->size(), 1u);
  EXPECT_EQ(timers.timerParaV2List->front().toParaList(),
            (std::vector<std::int64_t>{2, 1, 1701388800000, 62, 3, 0, 1, 1}));
}

TEST(ProtocolParser, EachParseGivesItsOwnContent) {
  const auto object = boost::json::parse(kFullReport).as_object();
  const auto first = ProtocolParser::parse(object);
  const auto second = ProtocolParser::parse(object);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->baseContent->seq, second->baseContent->seq);
  // Compares addresses, not values: equal maps are expected here, but a shared one would let a
  // change to one result show up in the other.
  EXPECT_NE(&*first->outputDevContent->devParaMap, &*second->outputDevContent->devParaMap);
  EXPECT_EQ(boost::json::parse(kFullReport).as_object(), object); // the message is only read
}

// Callers may dereference the four parts without a check even if the message held nothing for
// them.
TEST(ProtocolParser, MessageWithoutKnownKeysStillGivesEveryPart) {
  const auto content = ProtocolParser::parse(boost::json::parse(R"({"x":1})").as_object());
  ASSERT_TRUE(content->baseContent && content->outputDevContent && content->inputDevContent &&
              content->timerContent);
  EXPECT_FALSE(content->baseContent->sn);
  // The device map and the trigger list exist and are empty, whereas the V1 timer list below has
  // no value at all and must be tested before use.
  EXPECT_TRUE(content->outputDevContent->devParaMap->empty());
  EXPECT_TRUE(content->inputDevContent->triggerParaList->empty());
  EXPECT_FALSE(content->timerContent->timerParaV1List);
}

// A number where the timer list belongs makes the whole call throw, so the valid sn decoded from
// the same message is not returned either.
TEST(ProtocolParser, ErrorOfALaterDecoderLeavesTheCall) {
  // The timer decoder runs last; its error still reaches the caller.
  EXPECT_THROW(ProtocolParser::parse(boost::json::parse(R"({"sn":"A1","timer":5})").as_object()),
               std::invalid_argument);
}

} // namespace
} // namespace vaxo

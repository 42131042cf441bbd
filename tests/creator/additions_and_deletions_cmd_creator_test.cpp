/*
 * Pins the exact JSON text that the scan, add and delete builders produce. Each row of the golden
 * table pairs a lambda, which builds one command for the protocol version handed to it, with the
 * text expected for that command, and a shared helper runs the whole table. A second test fills
 * two of the public records by hand, with no builder involved, and checks that their printed and
 * JSON forms use the same keys in the same order.
 */
#include <vaxo/creator/additions_and_deletions_cmd_creator.hpp>
#include <vaxo/kit/record_json.hpp>

#include "support/command_text.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

namespace vaxo {
namespace {

using C = AdditionsAndDeletionsCmdCreator;
using V = ProtocolVersion;
using DT = DeviceTypeSet;
constexpr auto kFirm = FactoryID::TAVORA_NEUTRAL;
constexpr const char *kSn = "GW-0001";

// The sequence number changes from command to command, so each text has {seq} in its place.
// Deletion has two shapes: the scene panel and the remote controller give delInputDevice with a
// bare number, while the other types here give rfDel with a one-element array keyed by the type.
// Negative indexes are expected to go out unchanged, -2 as -2.
const test::GoldenCommand kGolden[] = {
    {"start scan", [](V v) { return C::startDeviceScan(kSn, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"rfScan"})"},
    {"stop scan, another firm", [](V v) { return C::stopDeviceScan(kSn, FactoryID::QEX, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":342550,"cmd":"rfCancel"})"},
    {"add an RGBW lamp", [](V v) { return C::addRF433Device(kSn, DT::SonRGBWLED, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"rfSend","slaveType":"sonRGBWLED"})"},
    {"add an unknown type", [](V v) { return C::addRF433Device(kSn, DT::Unknown, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"rfSend","slaveType":"unknown"})"},
    {"delete a scene panel: bare index, no device type",
     [](V v) { return C::deleteDevice(kSn, DT::ScenePanel_6D, 4, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"delInputDevice",)"
     R"("inputDeviceIndex":4})"},
    {"delete a remote controller, negative index",
     [](V v) { return C::deleteDevice(kSn, DT::RemoteController, -2, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"delInputDevice",)"
     R"("inputDeviceIndex":-2})"},
    {"delete one of the gateway's relay devices: index in a list under the type",
     [](V v) { return C::deleteDevice(kSn, DT::MomSon, 0, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"rfDel","mom_son":[0]})"},
    {"delete an unknown type, negative index",
     [](V v) { return C::deleteDevice(kSn, DT::Unknown, -1, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"rfDel","unknown":[-1]})"},
    {"delete a dimmer", [](V v) { return C::deleteDevice(kSn, DT::SonDimmer_2D, 7, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"rfDel","sonDimmer_2D":[7]})"},
};

TEST(AdditionsAndDeletionsCmdCreator, GoldenCommandsInEveryVersion) {
  test::expectGoldenInEveryVersion(kGolden);
}

// The public records name their fields as the wire does, so an app that writes or reads them
// meets the same keys as the builders send.
TEST(AdditionsAndDeletionsCmdCreator, RecordsCarryTheWireNames) {
  // The values are matched to fields by position, so reordering the record's fields changes what
  // this line means as well as the text expected below.
  const C::DeviceScanPara scan{"GW-0001", 17, 123456, "rfScan"};
  EXPECT_EQ(toString(scan), "DeviceScanPara(sn=GW-0001, seq=17, factoryID=123456, cmd=rfScan)");
  EXPECT_EQ(toJsonText(scan), R"({"sn":"GW-0001","seq":17,"factoryID":123456,"cmd":"rfScan"})");

  const C::AddRF433DevicePara add{"GW-0001", 18, 123456, "rfSend", "sonRGBWLED"};
  EXPECT_EQ(toString(add), "AddRF433DevicePara(sn=GW-0001, seq=18, factoryID=123456, cmd=rfSend, "
                           "slaveType=sonRGBWLED)");
  const std::string text = toJsonText(add);
  EXPECT_EQ(text, R"({"sn":"GW-0001","seq":18,"factoryID":123456,"cmd":"rfSend",)"
                  R"("slaveType":"sonRGBWLED"})");
  // Reading the text back must give an equal record, which shows that writing and reading agree on
  // the keys.
  EXPECT_EQ(boost::json::value_to<C::AddRF433DevicePara>(boost::json::parse(text)), add);
}

} // namespace
} // namespace vaxo

/*
 * Pins the text of the gateway commands that ask for the firmware version and start an upgrade. A
 * table row pairs a lambda, which builds the command for a given protocol version, with the JSON
 * expected from it; the single test hands the table to the shared golden helper. The order of the
 * JSON fields is part of the expectation, and {seq} marks the place of the sequence number.
 */
#include <vaxo/creator/gateway_cmd_creator.hpp>

#include "support/command_text.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vaxo {
namespace {

using C = GatewayCmdCreator;
using V = ProtocolVersion;
constexpr auto kFirm = FactoryID::TAVORA_NEUTRAL;
constexpr const char *kSn = "GW-0001";

const test::GoldenCommand kGolden[] = {
    {"firmware version: one field, in an array",
     [](V v) { return C::getGatewayFirmwareVersion(kSn, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"get","field":["fwVersion"]})"},
    {"upgrade: firm code second, path under fwPath, slashes as they are",
     [](V v) {
       // The other rows use kFirm and expect 123456; this one must show 342550, so a creator that
       // ignored its firm argument would fail here.
       return C::startGatewayFirmwareUpgrade(kSn, FactoryID::QEX, "http://fw.example.com/gw", 8080,
                                             "/images/gw-1.2.3.bin", v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":342550,"cmd":"fwUpgrade",)"
     R"("updateUrl":"http://fw.example.com/gw","updatePort":8080,"fwPath":"/images/gw-1.2.3.bin"})"},
    {"upgrade: empty texts and port 0",
     [](V v) { return C::startGatewayFirmwareUpgrade(kSn, kFirm, "", 0, "", v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"fwUpgrade",)"
     R"("updateUrl":"","updatePort":0,"fwPath":""})"},
    {"upgrade: negative port",
     [](V v) {
       return C::startGatewayFirmwareUpgrade(kSn, kFirm, "10.0.0.2",
                                             std::numeric_limits<std::int32_t>::min(), "fw.bin", v);
     },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"fwUpgrade",)"
     R"("updateUrl":"10.0.0.2","updatePort":-2147483648,"fwPath":"fw.bin"})"},
};

TEST(GatewayCmdCreator, GoldenCommandsInEveryVersion) { test::expectGoldenInEveryVersion(kGolden); }

} // namespace
} // namespace vaxo

#pragma once

// One realistic full-status report of a gateway with several device types. Shared by the tests
// and the benchmarks.

#include <string_view>

namespace vaxo::test {

inline constexpr std::string_view kGatewayReportSn = "GW00A1B2C3";

// Installed codes 1, 6, 15, 43, 48, 53 and 56: the gateway's relays, a two-gang switch, a
// dimmer, an RGBW lamp, an infrared blaster, a positionable curtain and a metering socket.
inline constexpr std::string_view kGatewayReport =
    R"({"sn":"GW00A1B2C3","seq":4711,)"
    R"("cmd":"getAck","protocolVersion":1,"factoryID":123456,"productionID":101,)"
    R"("hardwareID":3,"fwVersion":"2.1.7","confVer":12,)"
    R"("outputDeviceInstalled":"121080000008042",)"
    R"("mom_son":{"rfInstall":"1","rlyMask":"7","rlyStatus":"5","onOffStatus":"24",)"
    R"("ver":"2.1.7"},)"
    R"("sonSW_2D":{"rfInstall":"5","onlineStatus":"1","rlyMask":"33","rlyStatus":"21",)"
    R"("ledMask":"3","ledStatus":"1","ver":"1.0.3"},)"
    R"("sonDimmer_1D":{"rfInstall":"3","onlineStatus":"3","rlyMask":"3","rlyStatus":"1",)"
    R"("brightPercentMask":"3","brightPercent":[80,35],"confMask":"1","turnOnMode":[2],)"
    R"("turnOnBrightPercent":[60],"minBrightPercent":[10],"brightAdjSpeed":[5],)"
    R"("onOffBrightAdjSpeed":[20],"slowlyOnBrightAdjSpeed":[30],)"
    R"("slowlyOffBrightAdjSpeed":[0],"powerOnStatus":[2],"ver":"1.2.0"},)"
    R"("sonRGBWLED":{"rfInstall":"1","rlyMask":"1","rlyStatus":"1","paraMask":"1",)"
    R"("para":[255,128,0,100,40],"confMask":"1","turnOnBrightPercent":[255,255,255,80]},)"
    R"("sonIR":{"rfInstall":"1","paraMask":"1","para":[4097,8194]},)"
    R"("sonCurtainLoc":{"rfInstall":"1","onlineStatus":"1","paraMask":"1","para":[45]},)"
    R"("sonOutlet_1D_E":{"rfInstall":"1","rlyMask":"1","rlyStatus":"1","paraMask":"1",)"
    R"("power":[1234],"ver":"3.0.1"},)"
    R"("timerInstalled":"3"})";

} // namespace vaxo::test

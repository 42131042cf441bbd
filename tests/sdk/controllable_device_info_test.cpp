#include <vaxo/sdk/controllable_device_info.hpp>

#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/protocol/device_type_util.hpp>
#include <vaxo/sdk/parser.hpp>

#include "support/gateway_report.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The cases name only the device lists they need, with designated initializers; GCC 12 still
// warns about every member left out when such an initializer stands inside a braced list.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vaxo {
namespace {

using T = DeviceTypeSet;
using S = OnOffStatus;
using Content = ProtocolContent::OutputDevContent;

constexpr std::string_view kSn = "AB12";

// A mask written position by position: character i is element i.
std::vector<bool> bits(std::string_view ones) {
  std::vector<bool> out;
  for (const char c : ones) {
    // Any character other than '1' gives false, so "101" becomes {true, false, true}.
    out.push_back(c == '1');
  }
  return out;
}

// The 32 channel states of "onOffStatus", the first ones given.
std::vector<OnOffStatus> channels(std::initializer_list<OnOffStatus> first) {
  std::vector<OnOffStatus> out(first);
  // resize pads with Off and would also cut a longer list, so the result has 32 entries whatever
  // the case passes in.
  out.resize(32, S::Off);
  return out;
}

// The map is set even when the list is empty. That differs from a default Content, whose map is
// absent, and NothingReportedLeavesEveryListAbsent relies on the difference.
Content entries(std::vector<std::pair<DeviceTypeSet, DevicePara>> list) {
  Content content;
  content.devParaMap = std::move(list);
  return content;
}

std::string hex(std::uint64_t n) {
  // A 64-bit number needs at most 16 hex digits, so to_chars cannot run out of room here. It
  // writes no terminating zero, which is why the string is built from the two pointers.
  char buf[17];
  const auto end = std::to_chars(buf, buf + sizeof buf, n, 16).ptr;
  return std::string(buf, end);
}

// One line per appliance naming only the fields that are set: index, d(evice), s(tatus),
// o(nline), l(ed), p(ower-on), w(ord, hex), c(onf: mode/turn-on/min in hex, then the four
// speeds), ir (words, hex) and v(ersion). Comparing lines shows both a wrong value and a field
// written that should not be.
std::string describe(const ControllableApplianceInfo &a) {
  std::ostringstream out;
  out << a.applianceIndex;
  const auto flag = [&](const char *tag, const std::optional<bool> &v) {
    // An absent value prints nothing while a false one prints 0, so "s0" and a missing "s" are
    // different results in the expected lines.
    if (v) {
      out << ' ' << tag << (*v ? 1 : 0);
    }
  };
  if (a.deviceIndex) {
    out << " d" << *a.deviceIndex;
  }
  flag("s", a.status);
  flag("o", a.onlineStatus);
  flag("l", a.ledStatus);
  if (a.powerOnStatus) {
    out << " p" << name(*a.powerOnStatus);
  }
  if (a.para) {
    out << " w" << hex(a.para->getRawValue());
  }
  if (const auto &c = a.confInfo) {
    // Brightness values are in lower-case hex without leading zeros and the speeds in decimal: a
    // turn-on value of 40 shows as 28, but a speed of 40 stays 40.
    out << " c" << name(c->turnOnMode) << '/' << hex(c->turnOnBrightPercent.getRawValue()) << '/'
        << hex(c->minBrightPercent.getRawValue()) << '/' << c->brightAdjSpeed << '/'
        << c->onOffBrightAdjSpeed << '/' << c->slowlyOnBrightAdjSpeed << '/'
        << c->slowlyOffBrightAdjSpeed;
  }
  // A list that is present but empty prints "ir[]", which keeps it apart from an appliance that
  // has no infrared list at all.
  if (a.irInfoList) {
    out << " ir[";
    const char *separator = "";
    for (const auto &ir : *a.irInfoList) {
      out << separator << hex(ir.para.getRawValue());
      separator = ",";
    }
    out << ']';
  }
  if (a.fwVersion) {
    out << " v" << a.fwVersion->getString();
  }
  return out.str();
}

std::vector<std::string> described(const ControllableDeviceInfo &info) {
  std::vector<std::string> out;
  // value() throws when the list is absent, so a missing list fails the test instead of passing
  // for an empty one.
  for (const auto &a : info.updatedControllableApplianceInfoList.value()) {
    out.push_back(describe(a));
  }
  return out;
}

// One row of a table test: the parameters reported for a single device type and the describe()
// lines expected, in the order of the resulting list.
struct StepCase {
  const char *what;
  DeviceTypeSet type;
  DevicePara para;
  std::vector<std::string> appliances;
};

// The list order is part of the comparison, so a row fails when the right appliances come out in
// the wrong order.
void runSteps(const std::vector<StepCase> &cases) {
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const ControllableDeviceInfo info(kSn, entries({{c.type, c.para}}));
    EXPECT_EQ(described(info), c.appliances);
    // described() above has already thrown if the list is absent, so the plain dereference here
    // relies on that call coming first.
    for (const auto &a : *info.updatedControllableApplianceInfoList) {
      EXPECT_EQ(a.sn, kSn);
      EXPECT_EQ(a.devType, c.type);
    }
  }
}

TEST(ControllableDeviceInfo, NothingReportedLeavesEveryListAbsent) {
  const ControllableDeviceInfo info(kSn, Content{});
  EXPECT_FALSE(info.installedControllableDeviceTypeList);
  EXPECT_FALSE(info.updatedControllableApplianceInfoList);
  EXPECT_FALSE(info.updatedAirQualityInfoList);
  EXPECT_FALSE(info.updatedAirQualityPlusInfoList);

  // Installed types without device parameters: the appliance lists stay absent.
  Content installedOnly;
  // Position 1 is set and the expected list holds MomSon, so the position in the mask is the
  // type's code.
  installedOnly.outputDeviceInstalled = bits("01");
  const ControllableDeviceInfo typesOnly(kSn, installedOnly);
  EXPECT_EQ(typesOnly.installedControllableDeviceTypeList, std::vector{T::MomSon});
  EXPECT_FALSE(typesOnly.updatedControllableApplianceInfoList);

  // An entry list that is present but empty gives an appliance list that is present but empty. The
  // ASSERT keeps the dereference after it from reaching an absent optional.
  const ControllableDeviceInfo noDevices(kSn, entries({}));
  ASSERT_TRUE(noDevices.updatedControllableApplianceInfoList);
  EXPECT_TRUE(noDevices.updatedControllableApplianceInfoList->empty());
  EXPECT_FALSE(noDevices.updatedAirQualityInfoList);
}

TEST(ControllableDeviceInfo, InstalledTypesByCode) {
  // The result of the lookup is dereferenced unchecked, so this helper may be used just for types
  // that have a number.
  const auto code = [](DeviceTypeSet type) {
    return static_cast<std::size_t>(*DeviceTypeUtil::findDeviceTypeNumber(raw(type)));
  };
  // Code 0 and code 38 name no type; the list follows the codes, not the declaration order.
  std::vector<bool> installed(code(T::EnvMonitorPlus_W) + 1, false);
  for (const auto type : {T::EnvMonitorPlus_W, T::SonRGBWLED, T::SonSW_1D, T::RemoteController}) {
    // The mask ends at the code of EnvMonitorPlus_W and operator[] does not check its index. A
    // type added to this loop must therefore have a code no higher than that one, or the mask must
    // grow.
    installed[code(type)] = true;
  }
  installed[0] = installed[38] = true;
  Content content;
  content.outputDeviceInstalled = installed;
  EXPECT_EQ(ControllableDeviceInfo(kSn, content).installedControllableDeviceTypeList,
            (std::vector{T::SonSW_1D, T::SonRGBWLED, T::RemoteController, T::EnvMonitorPlus_W}));

  // Position 0 alone names no type, yet the mask was reported, so the list is present and empty
  // rather than absent.
  content.outputDeviceInstalled = bits("1");
  EXPECT_EQ(ControllableDeviceInfo(kSn, content).installedControllableDeviceTypeList,
            std::vector<DeviceTypeSet>{});
}

// An installed device d of a type with n appliances yields the indexes d*n to d*n+n-1. With two
// gangs, "101" installs devices 0 and 2 and gives 0, 1, 4 and 5; with four channels, "01" gives 4
// to 7. The gateway has three appliances per device, and its device 0 appears as soon as a list is
// present, even an empty one or one that starts with false.
TEST(ControllableDeviceInfo, AppliancesFromTheInstallationList) {
  runSteps({
      {"gateway, first entry false", T::MomSon, {.rfInstall = bits("0")}, {"0 d0", "1 d0", "2 d0"}},
      {"gateway, empty list", T::MomSon, {.rfInstall = bits("")}, {"0 d0", "1 d0", "2 d0"}},
      {"gateway, two devices",
       T::MomSon,
       {.rfInstall = bits("11")},
       {"0 d0", "1 d0", "2 d0", "3 d1", "4 d1", "5 d1"}},
      {"gateway, no list", T::MomSon, {}, {}},
      {"two gangs with a gap",
       T::SonSW_2D,
       {.rfInstall = bits("101")},
       {"0 d0", "1 d0", "4 d2", "5 d2"}},
      {"four channels",
       T::SonDimmer_4D_E_LMS,
       {.rfInstall = bits("01")},
       {"4 d1", "5 d1", "6 d1", "7 d1"}},
      {"nothing installed", T::SonSW_1D, {.rfInstall = bits("0000")}, {}},
      // A Wi-Fi device is its own single device, whatever rfInstall says.
      {"Wi-Fi only", T::EnvMonitor_W, {.rfInstall = bits("01")}, {"0 d0 s1 o1"}},
  });
}

// Mask bit i selects appliance i and takes state i. A bit past the end of the states still marks
// the appliance online but leaves its status unset, while a mask with no states at all reads as
// on. The step also creates appliances that the installation list did not: bit 3 of a two-gang
// switch becomes appliance 3 on device 3/2 = 1.
TEST(ControllableDeviceInfo, RelayStates) {
  runSteps({
      // Without a mask the first three relays are read, whatever the appliance count.
      {"status without mask, one gang",
       T::SonSW_1D,
       {.rlyStatus = bits("101")},
       {"0 d0 s1 o1", "1 d1 s0 o1", "2 d2 s1 o1"}},
      {"status without mask, shorter than three",
       T::SonSW_2D,
       {.rfInstall = bits("1"), .rlyStatus = bits("01")},
       {"0 d0 s0 o1", "1 d0 s1 o1", "2 d1 o1"}},
      {"mask without status reads as on",
       T::SonSW_2D,
       {.rlyMask = bits("0101")},
       {"1 d0 s1 o1", "3 d1 s1 o1"}},
      {"mask bits beyond the status",
       T::SonSW_3D,
       {.rlyStatus = bits("1"), .rlyMask = bits("111")},
       {"0 d0 s1 o1", "1 d0 o1", "2 d0 o1"}},
      {"installed first, then relay-only appliances",
       T::SonSW_2D,
       {.rfInstall = bits("1"), .rlyStatus = bits("0001"), .rlyMask = bits("0001")},
       {"0 d0", "1 d0", "3 d1 s1 o1"}},
      {"Wi-Fi only defaults the mask", T::EnvMonitor_W, {.rlyStatus = bits("0")}, {"0 d0 s0 o1"}},
  });
}

// Online entries count devices, while led and channel states count appliances. With two gangs,
// "01" puts device 0 offline, so appliances 0 and 1 get o0 although the relay step had set o1, and
// appliances 2 and 3 keep o1. The led step needs its mask, whereas channel states without a mask
// go to the appliances by position. None of these steps creates an appliance in the cases here.
TEST(ControllableDeviceInfo, OnlineLedAndPowerOnStates) {
  runSteps({
      {"online per device replaces the relay step's",
       T::SonSW_2D,
       {.rfInstall = bits("11"),
        .onlineStatus = bits("01"),
        .rlyStatus = bits("1111"),
        .rlyMask = bits("1111")},
       {"0 d0 s1 o0", "1 d0 s1 o0", "2 d1 s1 o1", "3 d1 s1 o1"}},
      {"online entries beyond the devices",
       T::SonSW_1D,
       {.rfInstall = bits("1"), .onlineStatus = bits("011")},
       {"0 d0 o0"}},
      {"led by mask, within the status list",
       T::SonSW_3D,
       {.rfInstall = bits("1"), .ledStatus = bits("10"), .ledMask = bits("1011")},
       {"0 d0 l1", "1 d0", "2 d0"}},
      {"led status without mask",
       T::SonSW_1D,
       {.rfInstall = bits("1"), .ledStatus = bits("1")},
       {"0 d0"}},
      {"channel states without mask",
       T::SonSW_3D,
       {.rfInstall = bits("1"), .onOffStatus = channels({S::On, S::Follow, S::Reserve})},
       {"0 d0 pOn", "1 d0 pFollow", "2 d0 pReserve"}},
      {"channel states by mask",
       T::SonSW_3D,
       {.rfInstall = bits("1"),
        .onOffStatus = channels({S::On, S::Follow, S::Reserve}),
        .onOffRlyMask = bits("010")},
       {"0 d0", "1 d0 pFollow", "2 d0"}},
      {"channel mask without states",
       T::SonSW_1D,
       {.rfInstall = bits("1"), .onOffRlyMask = bits("1")},
       {"0 d0"}},
  });
}

// The values are packed: the n-th set bit of the mask takes the n-th value, not the value at the
// bit's own position. Mask "101" with {30, 70} gives 30 (1e) to appliance 0 and 70 (46) to
// appliance 2. A set bit whose appliance does not exist still consumes a value, so with "1010" and
// {10, 20} the 10 is dropped and appliance 2 gets 20 (14); skipping it without counting would
// shift the values that follow.
TEST(ControllableDeviceInfo, PackedBrightness) {
  runSteps({
      {"one value per set bit",
       T::SonDimmer_3D,
       {.rfInstall = bits("1"),
        .brightPercent = std::vector{30, 70},
        .brightPercentMask = bits("101")},
       {"0 d0 w1e", "1 d0", "2 d0 w46"}},
      {"bits after the list is used up",
       T::SonDimmer_3D,
       {.rfInstall = bits("1"), .brightPercent = std::vector{5}, .brightPercentMask = bits("111")},
       {"0 d0 w5", "1 d0", "2 d0"}},
      {"a missing appliance still uses its value",
       T::SonDimmer_2D,
       {.rfInstall = bits("01"),
        .brightPercent = std::vector{10, 20},
        .brightPercentMask = bits("1010")},
       {"2 d1 w14", "3 d1"}},
      {"negative with its sign",
       T::SonDimmer_1D,
       {.rfInstall = bits("1"), .brightPercent = std::vector{-1}, .brightPercentMask = bits("1")},
       {"0 d0 wffffffffffffffff"}},
  });
}

// Configuration lists are packed like the brightness, with one position per set mask bit shared by
// all the lists. In the first row position 0 gives mode 2 (TurnOffValue), 40 (28 in hex), 5 and
// the speeds 3, 5, 20 and 40. A position past the end of a list counts as 0, which leaves the mode
// at UserDefault and raises the speeds to 1, but a missing power-on entry leaves that field as it
// was.
TEST(ControllableDeviceInfo, PackedConfiguration) {
  runSteps({
      {"two appliances, power-on list shorter than the positions",
       T::SonDimmer_2D,
       {.rfInstall = bits("1"),
        .confMask = bits("11"),
        .turnOnBrightPercent = std::vector{40, 50},
        .turnOnMode = std::vector{2, 1},
        .minBrightPercent = std::vector{5, 6},
        .brightAdjSpeed = std::vector{3, 4},
        .onOffBrightAdjSpeed = std::vector{5, 6},
        .slowlyOnBrightAdjSpeed = std::vector{20, 30},
        .slowlyOffBrightAdjSpeed = std::vector{40, 50},
        .powerOnStatus = std::vector{S::Follow}},
       {"0 d0 pFollow cTurnOffValue/28/5/3/5/20/40", "1 d0 cUserDefault/32/6/4/6/30/50"}},
      {"bits beyond the lists give clamped zeros",
       T::SonDimmer_1D,
       {.rfInstall = bits("1"), .confMask = bits("1")},
       {"0 d0 cUserDefault/0/0/1/1/1/1"}},
      {"a missing appliance still uses its position",
       T::SonDimmer_2D,
       {.rfInstall = bits("01"),
        .confMask = bits("0110"),
        .turnOnMode = std::vector{1, 2},
        .powerOnStatus = std::vector{S::On, S::Off}},
       {"2 d1 pOff cTurnOffValue/0/0/1/1/1/1", "3 d1"}},
      {"negative numbers widen with their sign",
       T::SonDimmer_1D,
       {.rfInstall = bits("1"),
        .confMask = bits("1"),
        .turnOnBrightPercent = std::vector{-1},
        .minBrightPercent = std::vector{-2}},
       {"0 d0 cUserDefault/ffffffffffffffff/fffffffffffffffe/1/1/1/1"}},
      // A colour lamp's turn-on colour is the whole list, for every configured lamp.
      {"colour lamps share the whole list",
       T::SonRGBLED,
       {.rfInstall = bits("11"),
        .confMask = bits("11"),
        .turnOnBrightPercent = std::vector{1, 2, 3, 4}},
       {"0 d0 cUserDefault/4030201/0/1/1/1/1", "1 d1 cUserDefault/4030201/0/1/1/1/1"}},
      {"the configuration's power-on state wins over the channel states",
       T::SonSW_2D,
       {.rfInstall = bits("1"),
        .onOffStatus = channels({S::On, S::On}),
        .confMask = bits("01"),
        .powerOnStatus = std::vector{S::Reserve}},
       {"0 d0 pOn", "1 d0 pReserve cUserDefault/0/0/1/1/1/1"}},
  });
}

// The type decides which list is read and how. Plain types give the first value to every masked
// appliance, so {60, 70} writes 60 (3c) twice. Power types read the power list instead and divide
// by ten: 1234 becomes 123 (7b) and -15 becomes -1. Colours put the first value in the lowest
// byte: 255, 128, 0, 100, 40 gives 28640080ff. Fewer than four colour values still write a word,
// namely 0, whereas an empty list for a plain type writes nothing.
TEST(ControllableDeviceInfo, ParameterValuesByType) {
  runSteps({
      {"first value to every masked appliance",
       T::SonDimmer_1D,
       {.rfInstall = bits("11"), .para = std::vector{60, 70}, .paraMask = bits("11")},
       {"0 d0 w3c", "1 d1 w3c"}},
      {"a later step wins over the brightness",
       T::SonDimmer_1D,
       {.rfInstall = bits("1"),
        .brightPercent = std::vector{20},
        .brightPercentMask = bits("1"),
        .para = std::vector{90},
        .paraMask = bits("1")},
       {"0 d0 w5a"}},
      {"no mask, not a monitor",
       T::SonDimmer_1D,
       {.rfInstall = bits("1"), .para = std::vector{60}},
       {"0 d0"}},
      {"mask without values",
       T::SonDimmer_1D,
       {.rfInstall = bits("1"), .paraMask = bits("1")},
       {"0 d0"}},
      {"empty values",
       T::SonCurtainLoc,
       {.rfInstall = bits("1"), .para = std::vector<std::int32_t>{}, .paraMask = bits("1")},
       {"0 d0"}},
      {"curtain position, sign extended",
       T::SonCurtainLoc,
       {.rfInstall = bits("11"), .para = std::vector{-2}, .paraMask = bits("01")},
       {"0 d0", "1 d1 wfffffffffffffffe"}},
      // Power arrives in tenths: a 32-bit division toward zero, then the widening.
      {"socket power",
       T::SonOutlet_1D_E,
       {.rfInstall = bits("1"), .paraMask = bits("1"), .power = std::vector{1234}},
       {"0 d0 w7b"}},
      {"negative power",
       T::SonOutlet_1D_E,
       {.rfInstall = bits("1"), .paraMask = bits("1"), .power = std::vector{-15}},
       {"0 d0 wffffffffffffffff"}},
      {"power types ignore the para list",
       T::SonOutlet_1D_E,
       {.rfInstall = bits("1"), .para = std::vector{55}, .paraMask = bits("1")},
       {"0 d0"}},
      {"dimmer power on four channels",
       T::SonDimmer_4D_E_LMS,
       {.rfInstall = bits("1"), .paraMask = bits("0101"), .power = std::vector{99, 7}},
       {"0 d0", "1 d0 w9", "2 d0", "3 d0 w9"}},
      {"RGBW colour with white",
       T::SonRGBWLED,
       {.rfInstall = bits("1"), .para = std::vector{255, 128, 0, 100, 40}, .paraMask = bits("1")},
       {"0 d0 w28640080ff"}},
      {"RGB colour without white",
       T::SonRGBLED,
       {.rfInstall = bits("1"), .para = std::vector{1, 2, 3, 4}, .paraMask = bits("1")},
       {"0 d0 w4030201"}},
      {"colour with too few values is 0",
       T::SonRGBLED,
       {.rfInstall = bits("1"), .para = std::vector{1, 2, 3}, .paraMask = bits("1")},
       {"0 d0 w0"}},
      {"colour values outside a byte stay in their channel",
       T::SonRGBWLED,
       {.rfInstall = bits("1"), .para = std::vector{-1, 0, 256, 1}, .paraMask = bits("1")},
       {"0 d0 w10000ff"}},
      {"infrared values in order",
       T::SonIR,
       {.rfInstall = bits("1"), .para = std::vector{4097, -1}, .paraMask = bits("1")},
       {"0 d0 ir[1001,ffffffffffffffff]"}},
      {"infrared, empty values",
       T::SonIR,
       {.rfInstall = bits("1"), .para = std::vector<std::int32_t>{}, .paraMask = bits("1")},
       {"0 d0 ir[]"}},
      {"mask bits without appliances",
       T::SonDimmer_1D,
       {.para = std::vector{1}, .paraMask = bits("111")},
       {}},
  });
}

TEST(ControllableDeviceInfo, IrInfoCarriesTheAddress) {
  const ControllableDeviceInfo info(
      kSn,
      entries({{T::SonIR,
                {.rfInstall = bits("01"), .para = std::vector{4097}, .paraMask = bits("01")}}}));
  // Position 0 in the list is appliance 1, because only device 1 is installed; the list position
  // and the appliance index must not be mixed up.
  const auto &ir = info.updatedControllableApplianceInfoList->at(0).irInfoList->at(0);
  EXPECT_EQ(ir.sn, kSn);
  EXPECT_EQ(ir.deviceTypeSet, T::SonIR);
  EXPECT_EQ(ir.applianceIndex, 1);
  // 4097 is 1001 in hex, and both parts read back from it are 1.
  EXPECT_EQ(ir.para.getIRPara(ParaStructure::IrValueType::Cmd), 1u);
  EXPECT_EQ(ir.para.getIRPara(ParaStructure::IrValueType::Index), 1u);
}

// A few bytes of mask stand for many appliances, each infrared appliance repeats every value,
// and every appliance and value carries the serial: past the bound in bytes the content is
// refused instead of growing without end.
TEST(ControllableDeviceInfo, RefusesAContentBeyondTheBound) {
  constexpr std::size_t kMax = Parser::kMaxBytesPerCall;
  constexpr std::size_t kAppliance = sizeof(ControllableApplianceInfo);
  constexpr std::size_t kIr = sizeof(ControllableApplianceInfo::IrInfo);
  struct Case {
    const char *what;
    std::string sn;
    DeviceTypeSet type;
    DevicePara para;
    bool refused;
  };
  // The gateway's first device is always there: 3 appliances, then 3 per set bit.
  const auto gatewayDevices = [](std::size_t devices) {
    return DevicePara{.rfInstall = std::vector<bool>(devices, true)};
  };
  // Infrared appliances 0 to n-1, each with every value.
  const auto infrared = [](std::size_t appliances, std::size_t values) {
    return DevicePara{.rfInstall = std::vector<bool>(appliances, true),
                      .para = std::vector<std::int32_t>(values, 4097),
                      .paraMask = std::vector<bool>(appliances, true)};
  };
  // Two devices, the second one far out: few appliances, a lookup spanning the bound.
  std::vector<bool> sparse(kMax / 4, false);
  sparse.front() = sparse.back() = true;
  const std::string shortSn(kSn);
  const std::string longSn(kMax / 1000, 'S');
  const Case cases[] = {
      {"a tenth of the bound in appliances", shortSn, T::MomSon,
       gatewayDevices(kMax / 10 / (3 * kAppliance)), false},
      {"twice the bound in appliances", shortSn, T::MomSon,
       gatewayDevices(2 * kMax / (3 * kAppliance)), true},
      {"a mask of a million devices", shortSn, T::MomSon, gatewayDevices(1 << 20), true},
      {"a thousand devices, each appliance with a long serial", longSn, T::MomSon,
       gatewayDevices(1000), true},
      {"a sparse installation mask", shortSn, T::MomSon, DevicePara{.rfInstall = sparse}, true},
      {"a tenth of the bound in infrared values", shortSn, T::SonIR,
       infrared(256, kMax / 10 / 256 / kIr), false},
      {"twice the bound in infrared values", shortSn, T::SonIR, infrared(256, 2 * kMax / 256 / kIr),
       true},
      {"infrared values with a long serial", longSn, T::SonIR, infrared(16, 128), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.refused) {
      EXPECT_THROW(ControllableDeviceInfo(c.sn, entries({{c.type, c.para}})), std::length_error);
    } else {
      EXPECT_NO_THROW(ControllableDeviceInfo(c.sn, entries({{c.type, c.para}})));
    }
  }
}

TEST(ControllableDeviceInfo, EnvironmentMonitorReadings) {
  const std::vector<std::int32_t> twelve{1, 12, 25, 40, 1999, 350, -55, 62, 800, 300, 3, 90};
  // Drops the leading sub-type and the last three values. The plain monitor's list therefore
  // starts at pm1_0, and the 800 that is aqi here is co2 in the extended list of twelve.
  const std::vector<std::int32_t> eight(twelve.begin() + 1, twelve.begin() + 9);

  // Without a mask the reading comes from appliance 0; online wins over the per-device state.
  const ControllableDeviceInfo basic(
      kSn, entries({{T::EnvMonitor_W, {.onlineStatus = bits("0"), .para = eight}}}));
  EXPECT_EQ(described(basic), std::vector<std::string>{"0 d0 s1 o1"});
  // The ASSERTs on presence and size must come before front(), which has no defined result on an
  // empty list.
  ASSERT_TRUE(basic.updatedAirQualityInfoList);
  ASSERT_EQ(basic.updatedAirQualityInfoList->size(), 1u);
  const auto &reading = basic.updatedAirQualityInfoList->front();
  EXPECT_EQ(reading.sn, kSn);
  EXPECT_EQ(reading.deviceTypeSet, T::EnvMonitor_W);
  EXPECT_EQ(reading.applianceIndex, 0);
  EXPECT_EQ(reading.subDevType, 0);
  EXPECT_EQ(reading.pm1_0, 12);
  EXPECT_EQ(reading.pm2_5, 25);
  EXPECT_EQ(reading.pm10, 40);
  // The fraction is dropped toward zero, not rounded: 1999 comes out as 1, 350 as 0 and -55 as -5.
  EXPECT_EQ(reading.hcho, 1);
  EXPECT_EQ(reading.tvoc, 0);
  EXPECT_EQ(reading.temperature, -5);
  EXPECT_EQ(reading.humidity, 62);
  EXPECT_EQ(reading.aqi, 800);
  EXPECT_FALSE(basic.updatedAirQualityPlusInfoList);
  // The reading goes into the info's own list; the appliance's airQualityInfo field stays unset.
  EXPECT_FALSE(basic.updatedControllableApplianceInfoList->front().airQualityInfo);

  const ControllableDeviceInfo plus(kSn, entries({{T::EnvMonitorPlus_W, {.para = twelve}}}));
  ASSERT_TRUE(plus.updatedAirQualityPlusInfoList);
  ASSERT_EQ(plus.updatedAirQualityPlusInfoList->size(), 1u);
  const auto &p = plus.updatedAirQualityPlusInfoList->front();
  // The extended list carries its sub-type as the first value, here 1, while the plain list has
  // none and the field reads 0.
  EXPECT_EQ(p.subDevType, 1);
  EXPECT_EQ(p.deviceTypeSet, T::EnvMonitorPlus_W);
  EXPECT_EQ(p.pm1_0, 12);
  EXPECT_EQ(p.hcho, 1);
  EXPECT_EQ(p.temperature, -5);
  EXPECT_EQ(p.co2, 800);
  EXPECT_EQ(p.lux, 300);
  EXPECT_EQ(p.aqi, 3);
  EXPECT_EQ(p.batt, 90);
  EXPECT_FALSE(plus.updatedAirQualityInfoList);
  EXPECT_FALSE(plus.updatedControllableApplianceInfoList->front().airQualityPlusInfo);

  // Too few values: online, but no reading. The plain monitor needs 8, the extended one 12.
  const struct {
    // The last pair has enough values for the plain monitor but not for the extended one, so it
    // shows that the limit follows the type and not the shorter layout.
    DeviceTypeSet type;
    std::size_t count;
  } shortLists[] = {{T::EnvMonitor_W, 7}, {T::EnvMonitorPlus_W, 11}, {T::EnvMonitorPlus_W, 8}};
  for (const auto &c : shortLists) {
    SCOPED_TRACE(c.count);
    // The count is used as an iterator offset, so it must not exceed the twelve values available.
    const std::vector<std::int32_t> values(twelve.begin(), twelve.begin() + c.count);
    const ControllableDeviceInfo info(
        kSn, entries({{c.type, {.onlineStatus = bits("0"), .para = values}}}));
    EXPECT_EQ(described(info), std::vector<std::string>{"0 d0 s1 o1"});
    EXPECT_FALSE(info.updatedAirQualityInfoList);
    EXPECT_FALSE(info.updatedAirQualityPlusInfoList);
  }

  // A mask that misses appliance 0 gives no reading and leaves the state from before.
  const ControllableDeviceInfo missed(
      kSn, entries({{T::EnvMonitor_W,
                     {.onlineStatus = bits("0"), .para = eight, .paraMask = bits("01")}}}));
  // The s1 comes from the relay step's default mask for a monitor. The o0 is the reported online
  // state, which stands because the value step never reached appliance 0.
  EXPECT_EQ(described(missed), std::vector<std::string>{"0 d0 s1 o0"});
  EXPECT_FALSE(missed.updatedAirQualityInfoList);

  // Of two readings in one message the last one stays.
  const ControllableDeviceInfo twice(
      kSn,
      entries({{T::EnvMonitor_W, {.rlyMask = bits("11"), .para = eight, .paraMask = bits("11")}}}));
  // The relay mask "11" is what brings appliance 1 into being, so that both bits of the value mask
  // find an appliance. The second reading then replaces the first instead of being appended.
  ASSERT_EQ(twice.updatedAirQualityInfoList->size(), 1u);
  EXPECT_EQ(twice.updatedAirQualityInfoList->front().applianceIndex, 1);
}

// The version goes to the appliances whose bit is set in the relay mask, and the value mask is
// used when no relay mask was reported. With relay mask "01" and value mask "10", appliance 1 gets
// the version and appliance 0 does not.
TEST(ControllableDeviceInfo, FirmwareVersionByTheMessagesOwnMasks) {
  FirmwareVersion ver;
  ver.initialFromString("1.2.3");
  runSteps({
      {"by relay mask",
       T::SonSW_2D,
       {.rfInstall = bits("1"), .rlyMask = bits("01"), .ver = ver},
       {"0 d0", "1 d0 s1 o1 v1.2.3"}},
      {"relay mask before value mask",
       T::SonSW_2D,
       {.rfInstall = bits("1"), .rlyMask = bits("01"), .paraMask = bits("10"), .ver = ver},
       {"0 d0", "1 d0 s1 o1 v1.2.3"}},
      {"by value mask",
       T::SonDimmer_1D,
       {.rfInstall = bits("11"), .paraMask = bits("01"), .ver = ver},
       {"0 d0", "1 d1 v1.2.3"}},
      {"neither mask", T::SonSW_1D, {.rfInstall = bits("1"), .ver = ver}, {"0 d0"}},
      // The defaults the relay and value steps use for a monitor do not count here.
      {"monitor defaults", T::EnvMonitor_W, {.para = std::vector{1}, .ver = ver}, {"0 d0 s1 o1"}},
  });
}

// The same appliance index of two types names two appliances; each type's appliances follow
// in the order of the entries.
TEST(ControllableDeviceInfo, TypesKeepTheirOwnAppliances) {
  const ControllableDeviceInfo info(
      kSn, entries({{T::SonSW_1D, {.rfInstall = bits("1")}},
                    {T::MomSon, {.rlyStatus = bits("0"), .rlyMask = bits("1")}},
                    {T::SonDimmer_1D,
                     {.rfInstall = bits("1"), .para = std::vector{7}, .paraMask = bits("1")}}}));
  std::vector<std::string> seen;
  for (const auto &a : *info.updatedControllableApplianceInfoList) {
    // Index 0 occurs once for each of the three types, so the type name is put in front to tell
    // the lines apart.
    seen.push_back(std::string(raw(a.devType)) + ":" + describe(a));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"sonSW_1D:0 d0", "mom_son:0 d0 s0 o1",
                                            "sonDimmer_1D:0 d0 w7"}));
}

// The report as the gateway sends it, decoded into its output part, appliance by appliance.
TEST(ControllableDeviceInfo, RealisticGatewayReport) {
  const auto content = ProtocolParser::parse(boost::json::parse(test::kGatewayReport).as_object());
  // The parsed content and its output part are dereferenced unchecked, so the report must contain
  // an output part for this test to run.
  const ControllableDeviceInfo info(test::kGatewayReportSn, *content->outputDevContent);
  EXPECT_EQ(info.installedControllableDeviceTypeList,
            (std::vector{T::MomSon, T::SonSW_2D, T::SonDimmer_1D, T::SonRGBWLED, T::SonIR,
                         T::SonCurtainLoc, T::SonOutlet_1D_E}));
  std::vector<std::string> seen;
  for (const auto &a : *info.updatedControllableApplianceInfoList) {
    EXPECT_EQ(a.sn, test::kGatewayReportSn);
    seen.push_back(std::string(raw(a.devType)) + ":" + describe(a));
  }
  // Several rules meet here: the two-gang switch has devices 0 and 2 and thus the indexes 0, 1, 4
  // and 5, and device 2 is offline although its relays report states. The version differs between
  // types because every entry carries its own, and types without one print no v.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "mom_son:0 d0 s1 o1 pOff v2.1.7",
                      "mom_son:1 d0 s0 o1 pOn v2.1.7",
                      "mom_son:2 d0 s1 o1 pFollow v2.1.7",
                      "sonSW_2D:0 d0 s1 o1 l1 v1.0.3",
                      "sonSW_2D:1 d0 s0 o1 l0 v1.0.3",
                      "sonSW_2D:4 d2 s0 o0 v1.0.3",
                      "sonSW_2D:5 d2 s1 o0 v1.0.3",
                      "sonDimmer_1D:0 d0 s1 o1 pFollow w50 cTurnOffValue/3c/a/5/15/30/1 v1.2.0",
                      "sonDimmer_1D:1 d1 s0 o1 w23 v1.2.0",
                      "sonRGBWLED:0 d0 s1 o1 w28640080ff cUserDefault/50ffffff/0/1/1/1/1",
                      "sonIR:0 d0 ir[1001,2002]",
                      "sonCurtainLoc:0 d0 o1 w2d",
                      "sonOutlet_1D_E:0 d0 s1 o1 w7b v3.0.1",
                  }));
  // No monitor type is among the entries, so both lists are absent rather than empty.
  EXPECT_FALSE(info.updatedAirQualityInfoList);
  EXPECT_FALSE(info.updatedAirQualityPlusInfoList);
}

} // namespace
} // namespace vaxo

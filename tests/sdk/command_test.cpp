/*
 * Checks the high-level command functions against the lower-level builders: a test calls both,
 * opens the two framed texts as JSON, drops the members drawn anew per command, and compares the
 * rest as text. This shows which builder a function picks, how it converts and orders the
 * arguments, and which device types it refuses, but not whether the builder itself is right. Where
 * that matters, a test also reads a member directly and compares it with a literal number. The
 * tests share the firm code, protocol version and serial number below, and timers with past times
 * need extra care because their result depends on the clock.
 */
#include <vaxo/sdk/command.hpp>

#include "sdk/next_valid_timestamp.hpp"
#include "support/command_text.hpp"
#include "support/enum_table.hpp"
#include "support/test_data.hpp"

#include <vaxo/creator/additions_and_deletions_cmd_creator.hpp>
#include <vaxo/creator/config_cmd_creator.hpp>
#include <vaxo/creator/control_cmd_creator.hpp>
#include <vaxo/creator/gateway_cmd_creator.hpp>
#include <vaxo/creator/get_info_cmd_creator.hpp>
#include <vaxo/creator/linkage_cmd_creator.hpp>
#include <vaxo/creator/timer_cmd_creator.hpp>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#if defined(__linux__)
#include "support/peak_memory.hpp"
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace vaxo {
namespace {

using C = Command;
using test::boolsAt;
using D = DeviceTypeSet;
using Action = Command::ControlCmd::ControlAction;
constexpr auto kFirm = FactoryID::TAVORA_NEUTRAL;
// Used both to build the expected commands and to open the framed text, so the two uses must stay
// in step.
constexpr auto kV2 = ProtocolVersion::V2;
constexpr const char *kSn = "GW-7788";

// A command opened from its L1 envelope, without the members drawn anew for every command (the
// sequence number, and the clock's "time" of the full query), as compact JSON text: both
// sides come from the same builder, so their members stand in the same order.
std::string withoutDrawn(const std::string &framed) {
  // Throws if the opened text is not a JSON object, which fails the test that called it.
  boost::json::object command = boost::json::parse(test::commandJson(framed, kV2)).as_object();
  // A plain erase moves the last member into the gap, so the order can change here. The comparison
  // still holds because both sides start with the same order and go through the same two erasures.
  command.erase("seq");
  // Erasing a key that is absent does nothing, so this line can run for the commands without a
  // "time" as well.
  command.erase("time");
  return boost::json::serialize(command);
}

// A high-level command is exactly what its builder gives for the expected values, the firm code
// TAVORA_NEUTRAL and protocol version V2.
void expectSameCommand(const std::string &got, const std::string &want) {
  // A non-fatal check, so a table of cases goes on after a mismatch and reports the other rows
  // too.
  EXPECT_EQ(withoutDrawn(got), withoutDrawn(want));
}

// The serial number comes last here, though the constructor takes it first, so that it can default
// to kSn. Only tests that need several gateways pass their own.
ControllableApplianceInfo appliance(D type, std::int32_t index, const char *sn = kSn) {
  return ControllableApplianceInfo(sn, type, index);
}

std::int64_t nowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One row of a comparison table. The two sides are functions rather than finished strings, so that
// they run inside the loop, under the trace that names the row. Rows that capture by reference
// rely on the table being used up within the same full expression or scope.
struct SameAsBuilder {
  const char *what;
  std::function<std::string()> got;
  std::function<std::string()> want;
};

void expectEachSameAsBuilder(const std::vector<SameAsBuilder> &rows) {
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    expectSameCommand(row.got(), row.want());
  }
}

TEST(Command, ControlActionTable) { test::expectEnumNames<Action>({"On", "Off"}); }

// These functions return a plain string: no device type is checked, so there is no refusal to
// test, only that the arguments arrive in the right places.
TEST(Command, SerialOnlyCommandsPassTheirArgumentsOn) {
  using AD = AdditionsAndDeletionsCmdCreator;
  using T = TimerCmdCreator;
  // Indexes are handed on as given. The appliance status query keeps 5 for a three-way relay,
  // where deleting a device would turn it into 1, and the timer indexes 0 and -3 reach the builder
  // without being rejected or clamped first.
  expectEachSameAsBuilder({
      {"startScan", [] { return C::AddAndDelDeviceCmd::startScan(kSn); },
       [] { return AD::startDeviceScan(kSn, kFirm, kV2); }},
      {"stopScan", [] { return C::AddAndDelDeviceCmd::stopScan(kSn); },
       [] { return AD::stopDeviceScan(kSn, kFirm, kV2); }},
      {"addRF433Device", [] { return C::AddAndDelDeviceCmd::addRF433Device(kSn, D::SonRGBWLED); },
       [] { return AD::addRF433Device(kSn, D::SonRGBWLED, kFirm, kV2); }},
      {"getGatewayFirmwareVersionCmd",
       [] { return C::GatewayCmd::getGatewayFirmwareVersionCmd(kSn); },
       [] { return GatewayCmdCreator::getGatewayFirmwareVersion(kSn, kFirm, kV2); }},
      {"startGatewayFirmwareUpgrade",
       [] {
         return C::GatewayCmd::startGatewayFirmwareUpgrade(kSn, "fw.example.net", 8443,
                                                           "/gw/2.2.0.bin");
       },
       [] {
         return GatewayCmdCreator::startGatewayFirmwareUpgrade(kSn, kFirm, "fw.example.net", 8443,
                                                               "/gw/2.2.0.bin", kV2);
       }},
      {"getAllInfoCmd", [] { return C::GetInfoCmd::getAllInfoCmd(kSn); },
       [] { return GetInfoCmdCreator::getAllInfo(kSn, kFirm, kV2); }},
      {"getApplianceStatusCmd keeps the appliance index",
       [] { return C::GetInfoCmd::getApplianceStatusCmd(kSn, D::SonSW_3D, 5); },
       [] { return GetInfoCmdCreator::getApplianceStatus(kSn, D::SonSW_3D, 5, kFirm, kV2); }},
      {"getTimerV1Cmd", [] { return C::TimerCmd::getTimerV1Cmd(kSn); },
       [] { return T::getTimerV1(kSn, kFirm, kV2); }},
      {"deleteTimerV1Cmd 0", [] { return C::TimerCmd::deleteTimerV1Cmd(kSn, 0); },
       [] { return T::deleteTimerV1(kSn, 0, kFirm, kV2); }},
      {"deleteTimerV1Cmd -3", [] { return C::TimerCmd::deleteTimerV1Cmd(kSn, -3); },
       [] { return T::deleteTimerV1(kSn, -3, kFirm, kV2); }},
      {"deleteTimerV2Cmd 0", [] { return C::TimerCmd::deleteTimerV2Cmd(kSn, 0); },
       [] { return T::delTimerV2(kSn, 0, kFirm, kV2); }},
      {"deleteTimerV2Cmd -3", [] { return C::TimerCmd::deleteTimerV2Cmd(kSn, -3); },
       [] { return T::delTimerV2(kSn, -3, kFirm, kV2); }},
  });
  // The rows above use the same constants on both sides, so a changed firm code would go unnoticed
  // there. This reads the command itself and pins the name and the number that go out.
  const auto upgrade =
      boost::json::parse(test::commandJson(C::GatewayCmd::startGatewayFirmwareUpgrade(
                                               kSn, "fw.example.net", 8443, "/gw/2.2.0.bin"),
                                           kV2))
          .as_object();
  EXPECT_EQ(upgrade.at("cmd"), "fwUpgrade");
  EXPECT_EQ(upgrade.at("factoryID"), 123456);
}

// Deleting addresses a whole device, so the appliance index is divided by the number of appliances
// the device type holds: appliance 5 of a three-way relay belongs to device 5 / 3 = 1.
TEST(Command, DeleteDeviceDividesTheApplianceIndexTowardZero) {
  struct Case {
    D type;
    std::int32_t applianceIndex;
    std::int32_t deviceIndex;
  };
  // The negative rows fix the rounding. With three appliances per device, -1 gives 0, where
  // rounding down would give -1, and -3 gives exactly -1. Types with one appliance per device,
  // such as SonSW_1D, keep their index.
  const Case cases[] = {
      {D::SonSW_3D, 5, 1},      {D::SonSW_3D, 2, 0},           {D::MomSon, 5, 1},
      {D::SonSW_3D, -1, 0},     {D::SonSW_3D, -3, -1},         {D::SonSW_2D, 5, 2},
      {D::SonSW_1D, 5, 5},      {D::SonDimmer_4D_E_LMS, 7, 1}, {D::RemoteController, 3, 3},
      {D::ScenePanel_2D, 5, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(name(c.type)) + " " + std::to_string(c.applianceIndex));
    // The builder gets the device index already divided, so the expected side does not repeat the
    // arithmetic under test.
    expectSameCommand(
        C::AddAndDelDeviceCmd::deleteDevice(kSn, c.type, c.applianceIndex),
        AdditionsAndDeletionsCmdCreator::deleteDevice(kSn, c.type, c.deviceIndex, kFirm, kV2));
  }
}

// The device types each check accepts, written out by name rather than through the library's
// own predicates.
const std::set<D> kDimmers = {
    D::SonDimmer_1D,    D::SonDimmer_2D,       D::SonDimmer_3D,     D::SonDimmerSW_1D,
    D::SonDimmerSW_2D,  D::SonDimmerSW_3D,     D::SonDimmerPWM_1D,  D::SonDimmerPWM_2D,
    D::SonDimmerPWM_3D, D::SonDimmer_4D_E_LMS, D::SonDimmer_2D_1,   D::SonDimmer_3D_1,
    D::SonDimmer_3D_2,  D::SonDimmerSW_2D_1,   D::SonDimmerSW_3D_1, D::SonDimmerSW_3D_2,
};
// Kept apart from the dimmers because these lamps take the whole parameter word, while a dimmer
// takes only its low half.
const std::set<D> kColourLamps = {D::SonRGBLED, D::SonRGBWLED};
// The types refused by on/off control: the nine input detectors that can be activated as triggers,
// plus the alarm and the camera, which can be neither switched nor activated.
const std::set<D> kUncontrollable = {
    D::SonAlarm,      D::SonCamera,       D::RemoteController, D::SecurityController,
    D::EntranceGuard, D::InfraredWarning, D::FuelGasWarning,   D::ScenePanel_2D,
    D::ScenePanel_6D, D::ScenePanel_3D,   D::Scenepanel_1D,
};

// The first set is taken by value, so the caller's set stays as it is and the copy becomes the
// result.
std::set<D> unite(std::set<D> a, const std::set<D> &b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Walks the enumeration itself, so a device type added later counts as accepted until it is listed
// among the refused ones, and the test then shows whether the library agrees.
std::set<D> allBut(const std::set<D> &refused) {
  std::set<D> out;
  for (const D type : values<D>()) {
    if (!refused.contains(type)) {
      out.insert(type);
    }
  }
  return out;
}

// A word whose every byte differs, so that a byte taken from the wrong place shows.
const ParaStructure kWord(0x0807'0605'0403'3250);

// Every type through every check: a refused type gives no value, an accepted one exactly the
// command of the expected builder for the appliance's serial, type and index.
TEST(Command, DeviceTypeChecksAcceptExactlyTheirTypes) {
  using Config = ConfigCmdCreator;
  using Control = ControlCmdCreator;
  using Info = ControllableApplianceInfo;
  // One checked function: the types it must accept, the call under test, and the command expected
  // for an accepted type. The expected side is called only after acceptance, so it need not handle
  // refused types.
  struct Check {
    const char *what;
    std::set<D> accepted;
    std::function<std::optional<std::string>(const Info &)> got;
    std::function<std::string(const Info &)> want;
  };
  // The argument values (12, 67, 9, 45, 7) differ from each other and from the appliance index 4,
  // so an argument put in the wrong place changes the command. An empty refusal list, as in the
  // first row, means that every type is accepted.
  const Check checks[] = {
      {"modifyApplianceOnOffStatus", allBut({}),
       [](const Info &i) {
         return C::ConfigureCmd::modifyApplianceOnOffStatus(i, OnOffStatus::Follow);
       },
       [](const Info &i) {
         return Config::modifyApplianceOnOffStatus(i.sn, i.devType, i.applianceIndex,
                                                   OnOffStatus::Follow, kFirm, kV2);
       }},
      {"modifyMinimumBrightPercent", kDimmers,
       [](const Info &i) { return C::ConfigureCmd::modifyMinimumBrightPercent(i, 12); },
       [](const Info &i) {
         return Config::setMinBrightPercent(i.sn, i.devType, i.applianceIndex, 12, kFirm, kV2);
       }},
      {"modifyTurnOnBrightPercent", kDimmers,
       [](const Info &i) { return C::ConfigureCmd::modifyTurnOnBrightPercent(i, 67); },
       [](const Info &i) {
         return Config::setTurnOnBrightPercent(i.sn, i.devType, i.applianceIndex, 67, kFirm, kV2);
       }},
      {"modifyOnOffBrightAdjustSpeed", unite(kDimmers, {D::SonTempLED}),
       [](const Info &i) { return C::ConfigureCmd::modifyOnOffBrightAdjustSpeed(i, 9); },
       [](const Info &i) {
         // The colour-temperature lamp is accepted for the adjusting speed although the two
         // brightness percentages above refuse it, so the three checks cannot share one set.
         return Config::setOnOffBrightAdjustSpeed(i.sn, i.devType, i.applianceIndex, 9, kFirm, kV2);
       }},
      {"modifyRGBDeviceTurnOnPara", kColourLamps,
       [](const Info &i) { return C::ConfigureCmd::modifyRGBDeviceTurnOnPara(i, kWord); },
       [](const Info &i) {
         return Config::setRGBWTurnOnColor(i.sn, i.devType, i.applianceIndex, kWord, kFirm, kV2);
       }},
      {"controlApplianceCmd on", allBut(kUncontrollable),
       [](const Info &i) { return C::ControlCmd::controlApplianceCmd(i, Action::On); },
       [](const Info &i) {
         return Control::controlApplianceOnOff(i.sn, i.devType, i.applianceIndex, true, kFirm, kV2);
       }},
      {"controlApplianceCmd off", allBut(kUncontrollable),
       [](const Info &i) { return C::ControlCmd::controlApplianceCmd(i, Action::Off); },
       [](const Info &i) {
         return Control::controlApplianceOnOff(i.sn, i.devType, i.applianceIndex, false, kFirm,
                                               kV2);
       }},
      {"adjustableLightControlCmd", unite(unite(kDimmers, kColourLamps), {D::SonTempLED}),
       [](const Info &i) { return C::ControlCmd::adjustableLightControlCmd(i, kWord); },
       [](const Info &i) {
         // The expected builder depends on the kind of light. For a dimmer the word
         // 0x0807'0605'0403'3250 is cut to its low 32 bits, 0x0403'3250, and the upper half is
         // lost.
         if (kDimmers.contains(i.devType)) {
           return Control::brightAdjust(i.sn, i.devType, i.applianceIndex, 0x0403'3250, kFirm, kV2);
         }
         if (i.devType == D::SonTempLED) {
           // The two lowest bytes are separate numbers for this lamp: the first is 0x50 = 80 and
           // the second 0x32 = 50. The six bytes above them are not used.
           return Control::temperatureParaAdjust(i.sn, i.devType, i.applianceIndex, 80, 50, kFirm,
                                                 kV2);
         }
         // The colour lamps hand the whole word to their builder, which does its own splitting.
         return Control::rgbwParaAdjust(i.sn, i.devType, i.applianceIndex, kWord, kFirm, kV2);
       }},
      {"curtainControlCmd",
       {D::SonCurtain_1D, D::SonCurtain_2D},
       [](const Info &i) {
         return C::ControlCmd::curtainControlCmd(i, ParaStructure::CurtainAction::Close);
       },
       [](const Info &i) {
         return Control::curtainControl(i.sn, i.devType, i.applianceIndex,
                                        ParaStructure::CurtainAction::Close, kFirm, kV2);
       }},
      {"curtainWithLocationControlCmd",
       {D::SonCurtainLoc},
       [](const Info &i) { return C::ControlCmd::curtainWithLocationControlCmd(i, 45); },
       [](const Info &i) {
         // The position travels as a parameter word, not as a bare integer, so the expected side
         // wraps 45 the same way.
         return Control::curtainWithLocationControl(i.sn, i.devType, i.applianceIndex,
                                                    ParaStructure(45), kFirm, kV2);
       }},
      {"irControlCmd",
       {D::SonIR},
       [](const Info &i) { return C::ControlCmd::irControlCmd(i, ParaStructure::IrCmd::Learn, 7); },
       [](const Info &i) {
         return Control::irControl(i.sn, i.devType, i.applianceIndex, ParaStructure::IrCmd::Learn,
                                   7, kFirm, kV2);
       }},
  };
  // Runs each row over the full enumeration, so a type wrongly accepted shows up just as one
  // wrongly refused does.
  for (const Check &check : checks) {
    SCOPED_TRACE(check.what);
    for (const D type : values<D>()) {
      SCOPED_TRACE(name(type));
      const Info info = appliance(type, 4);
      const auto got = check.got(info);
      // Fatal, so the first type with the wrong verdict ends the whole test, and later rows are
      // not reached until it is settled. The traces name the function and the type.
      ASSERT_EQ(got.has_value(), check.accepted.contains(type));
      if (got) {
        expectSameCommand(*got, check.want(info));
      }
    }
  }
}

// The earlier table uses one word for all lights; these rows pick words whose upper bits or sign
// would show a wrong cut.
TEST(Command, AdjustableLightSplitsTheWordByTheKindOfLight) {
  using Control = ControlCmdCreator;
  struct Case {
    const char *what;
    D type;
    std::uint64_t word;
    std::function<std::string()> want;
  };
  // For a dimmer, 0x1'0000'0032 has bit 32 set and must still give 50, as only bits 0 to 31 count.
  // For the colour-temperature lamp, 0x3250 gives 80 and 50 with or without ones in the bytes
  // above.
  const Case cases[] = {
      {"dimmer: bit 32 set, 50 in the low half", D::SonDimmer_2D, 0x1'0000'0032,
       [] { return Control::brightAdjust(kSn, D::SonDimmer_2D, 1, 50, kFirm, kV2); }},
      {"dimmer: the low half all ones is -1", D::SonDimmer_2D, 0xFFFF'FFFF,
       [] { return Control::brightAdjust(kSn, D::SonDimmer_2D, 1, -1, kFirm, kV2); }},
      {"colour-temperature lamp: 0x3250", D::SonTempLED, 0x3250,
       [] { return Control::temperatureParaAdjust(kSn, D::SonTempLED, 1, 80, 50, kFirm, kV2); }},
      {"colour-temperature lamp: higher bytes ignored", D::SonTempLED, 0xFFFF'FFFF'FFFF'3250,
       [] { return Control::temperatureParaAdjust(kSn, D::SonTempLED, 1, 80, 50, kFirm, kV2); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const auto got =
        C::ControlCmd::adjustableLightControlCmd(appliance(c.type, 1), ParaStructure(c.word));
    // Must come before the dereference below, as a refused appliance would leave nothing to read.
    ASSERT_TRUE(got);
    expectSameCommand(*got, c.want());
  }
  // The dimmer's brightness is the signed low half: -1 reaches the builder, which clamps it to 0,
  // where a saturating conversion would have sent 100.
  const auto dimmed =
      boost::json::parse(
          test::commandJson(*C::ControlCmd::adjustableLightControlCmd(appliance(D::SonDimmer_1D, 0),
                                                                      ParaStructure(0xFFFF'FFFF)),
                            kV2))
          .as_object();
  // The table above only shows that the same number reaches the builder on both sides. This reads
  // the percentage the finished command carries.
  EXPECT_EQ(dimmed.at("sonDimmer_1D").at("brightPercent"), 0);
}

TEST(Command, CurtainPositionWidensWithItsSign) {
  // -1 must become a word of 64 ones; widening without the sign would give 0x0000'0000'FFFF'FFFF
  // instead. 255 passes unchanged, so no limit of 100 is applied before the builder is called.
  for (const auto &[percentage, word] :
       {std::pair<std::int32_t, std::uint64_t>{45, 45}, {-1, ~std::uint64_t{0}}, {255, 255}}) {
    SCOPED_TRACE(percentage);
    expectSameCommand(
        *C::ControlCmd::curtainWithLocationControlCmd(appliance(D::SonCurtainLoc, 2), percentage),
        ControlCmdCreator::curtainWithLocationControl(kSn, D::SonCurtainLoc, 2, ParaStructure(word),
                                                      kFirm, kV2));
  }
}

// The expected command for one gateway and one device type, with the indexes in the order they
// should be sent.
std::string groupCommand(const char *sn, D type, std::vector<std::int32_t> indexes, bool on) {
  return ControlCmdCreator::controlApplianceGroupOnOff(sn, type, indexes, on, kFirm, kV2);
}

// The size check is fatal, so the loop never indexes past the end of the shorter list. It leaves
// only this helper: the calling test goes on to its next case.
void expectSameCommands(const std::vector<std::string> &got, const std::vector<std::string> &want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    expectSameCommand(got[i], want[i]);
  }
}

TEST(Command, GroupControlOneCommandPerGatewayAndTypeInFirstAppearanceOrder) {
  struct Case {
    const char *what;
    std::vector<ControllableApplianceInfo> list;
    Action action;
    std::vector<std::string> want;
  };
  // Indexes keep the order of first appearance and a repeat is dropped. In the first case 0, 1, 0
  // gives {0, 1}. In the second, gateway A lists relays 5, 2, 5 and gets {5, 2}, not a sorted
  // list, and its command precedes B's because its refused camera stood first.
  const Case cases[] = {
      {"relays 0, 1, 0 and a dimmer of A, then a dimmer of B",
       {appliance(D::SonSW_3D, 0, "A"), appliance(D::SonSW_3D, 1, "A"),
        appliance(D::SonSW_3D, 0, "A"), appliance(D::SonDimmer_2D, 1, "A"),
        appliance(D::SonDimmer_2D, 2, "B")},
       Action::On,
       {groupCommand("A", D::SonSW_3D, {0, 1}, true), groupCommand("A", D::SonDimmer_2D, {1}, true),
        groupCommand("B", D::SonDimmer_2D, {2}, true)}},
      // A gateway counts from its first appliance even when that one is left out, and a type of
      // one gateway does not mix with the same type of another.
      {"gateways interleaved, with appliances left out",
       {appliance(D::SonCamera, 0, "A"), appliance(D::SonSW_2D, 3, "B"),
        appliance(D::SonSW_2D, 5, "A"), appliance(D::RemoteController, 1, "A"),
        appliance(D::SonSW_2D, 2, "A"), appliance(D::MomSon, 1, "B"),
        appliance(D::SonSW_2D, 5, "A")},
       Action::Off,
       {groupCommand("A", D::SonSW_2D, {5, 2}, false), groupCommand("B", D::SonSW_2D, {3}, false),
        groupCommand("B", D::MomSon, {1}, false)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    expectSameCommands(C::ControlCmd::controlApplianceGroupCmd(c.list, c.action), c.want);
  }
}

// A list whose appliances are all refused must give no command at all, the same as an empty list,
// and not one command per gateway with no indexes in it.
TEST(Command, GroupControlWithNothingControllableIsEmpty) {
  EXPECT_TRUE(C::ControlCmd::controlApplianceGroupCmd({}, Action::On).empty());
  const std::vector<ControllableApplianceInfo> none = {
      appliance(D::SonAlarm, 0), appliance(D::SonCamera, 1, "B"), appliance(D::ScenePanel_6D, 2),
      appliance(D::FuelGasWarning, 0)};
  EXPECT_TRUE(C::ControlCmd::controlApplianceGroupCmd(none, Action::On).empty());
}

// Sets just the two trigger members the tests vary, each of which may be missing. The other
// details of the appliance stay empty because no test here depends on them.
DetectableApplianceInfo detectable(std::optional<D> type, std::optional<std::int32_t> index) {
  TriggerPara trigger;
  trigger.inputDeviceType = type;
  trigger.triggerIndex = index;
  return DetectableApplianceInfo(kSn, trigger, std::nullopt, std::nullopt, std::nullopt);
}

// The type only decides whether the command is allowed. The expected builder receives the serial
// number and the trigger index alone, so the nine accepted types all give the same command.
TEST(Command, ActivateDetectableApplianceOnlyForInputDetectorsWithTypeAndIndex) {
  const std::set<D> inputDetectors = {
      D::RemoteController, D::SecurityController, D::EntranceGuard,
      D::InfraredWarning,  D::FuelGasWarning,     D::ScenePanel_2D,
      D::ScenePanel_6D,    D::ScenePanel_3D,      D::Scenepanel_1D,
  };
  for (const D type : values<D>()) {
    SCOPED_TRACE(name(type));
    const auto got = C::ControlCmd::activateDetectableApplianceCmd(detectable(type, 3));
    ASSERT_EQ(got.has_value(), inputDetectors.contains(type));
    if (got) {
      expectSameCommand(*got, ControlCmdCreator::activateTrigger(kSn, 3, kFirm, kV2));
    }
  }
  // With either the type or the index missing there is no command, even when the other one is
  // valid.
  EXPECT_FALSE(C::ControlCmd::activateDetectableApplianceCmd(detectable(std::nullopt, 3)));
  EXPECT_FALSE(
      C::ControlCmd::activateDetectableApplianceCmd(detectable(D::RemoteController, std::nullopt)));
}

using Item = Command::LinkageCmd::UserActionInfoNew;
using Added = Command::LinkageCmd::AddUserActionListCmdReturnType;

// Takes the parameter as a plain number, so the tables can give it as a literal.
Item item(D type, std::int32_t index, bool action, std::uint64_t para) {
  return Item{type, index, action, ParaStructure(para)};
}

// The lists given to the builder for one command: which appliances are switched on, which are
// addressed, the parameter words, and which appliances have their word in use. The words are in
// item order after grouping and are not indexed by appliance.
struct ExpectedAction {
  D type;
  std::vector<bool> actions;
  std::vector<bool> appliances;
  std::vector<std::int64_t> paras;
  std::vector<bool> paraMask;
};

// Each result is the "addAction" of the expected lists for the detectable appliance's serial,
// and carries the sequence number its command does.
void expectActions(const std::vector<Added> &got, const std::vector<ExpectedAction> &want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    // Checked on its own because the comparison below removes the sequence number from both sides.
    // A caller needs this value to match the answer to the command.
    EXPECT_EQ(got[i].seq, test::seqOf(test::commandJson(got[i].cmd, kV2)));
    const ExpectedAction &w = want[i];
    expectSameCommand(got[i].cmd, LinkageCmdCreator::addAction(kSn, w.type, w.actions, w.appliances,
                                                               w.paras, w.paraMask, kFirm, kV2)
                                      .cmd);
  }
}

// 16, 32, 48, 100 and 32 in bytes 0 to 4, and bytes 5 to 7 that no command may carry.
constexpr std::uint64_t kColour = 0xAB'CD'EF'20'64'30'20'10;

TEST(Command, AddUserActionListGroupsTheItemsByDeviceType) {
  const auto sw = D::SonSW_3D;
  const auto dim = D::SonDimmer_2D;
  struct Case {
    const char *what;
    std::vector<Item> items;
    std::vector<ExpectedAction> want;
  };
  // The expected masks are rounded up to a multiple of four: index 2 needs 4 entries, index 5
  // needs 8. For the relays {2, on, 0} and {0, off, 254}, sorting gives the words {254, 0}; both
  // are addressed, only 2 is on, and only 0 carries 254, so the parameter mask has just bit 0. In
  // the repeated-index row both words stay, 254 then 7, so sorting must not swap equal indexes.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"input detectors only",
       {item(D::ScenePanel_3D, 0, true, 254), item(D::RemoteController, 1, false, 0)},
       {}},
      {"relays sorted by index; only the on/off word marks the parameter mask",
       {item(sw, 2, true, 0), item(sw, 0, false, 254)},
       {{sw, boolsAt(4, {2}), boolsAt(4, {0, 2}), {254, 0}, boolsAt(4, {0})}}},
      {"a type that appears again joins its first group",
       {item(sw, 1, true, 254), item(dim, 0, true, 40), item(sw, 0, false, 254),
        item(D::EntranceGuard, 0, true, 254)},
       {{sw, boolsAt(4, {1}), boolsAt(4, {0, 1}), {254, 254}, boolsAt(4, {0, 1})},
        {dim, boolsAt(4, {0}), boolsAt(4, {0}), {40}, boolsAt(4, {0})}}},
      {"dimmers: the parameter mask is the appliance mask, whatever the words",
       {item(dim, 5, false, 254), item(dim, 1, true, 70)},
       {{dim, boolsAt(8, {1}), boolsAt(8, {1, 5}), {70, 254}, boolsAt(8, {1, 5})}}},
      {"repeated index: one mask bit, one word per item, in list order",
       {item(sw, 1, true, 254), item(sw, 1, false, 7)},
       {{sw, boolsAt(4, {1}), boolsAt(4, {1}), {254, 7}, boolsAt(4, {1})}}},
      {"a word's bits go out as a signed number",
       {item(D::SonCurtainLoc, 0, true, ~std::uint64_t{0})},
       {{D::SonCurtainLoc, boolsAt(4, {0}), boolsAt(4, {0}), {-1}, boolsAt(4, {0})}}},
      // Items still group by type first: the second RGBW item comes before the RGB one.
      {"colour lamps: one command per item, in list order within their type",
       {item(D::SonRGBWLED, 1, true, kColour), item(D::SonRGBLED, 1, true, kColour),
        item(D::SonRGBWLED, 2, false, kColour)},
       {{D::SonRGBWLED, boolsAt(4, {1}), boolsAt(4, {1}), {16, 32, 48, 100, 32}, boolsAt(4, {1})},
        {D::SonRGBWLED, {false}, boolsAt(4, {2}), {16, 32, 48, 100, 32}, boolsAt(4, {2})},
        {D::SonRGBLED, boolsAt(4, {1}), boolsAt(4, {1}), {16, 32, 48, 100}, boolsAt(4, {1})}}},
  };
  // Only its serial number shows in the expected commands; the trigger type and index do not.
  const auto trigger = detectable(D::SecurityController, 2);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    expectActions(C::LinkageCmd::addUserActionListCmd(trigger, c.items), c.want);
  }
}

// Binding takes lists of indexes and turns them into masks, so the order of the lists is lost:
// actions {3, 1} give bits 1 and 3.
TEST(Command, BindUserActionsAndConditionsToATrigger) {
  using L = LinkageCmdCreator;
  // Two masks are needed to hold a condition. Index 2 (true) and index 0 (false) both set a bit in
  // the trigger mask, {0, 2}, but only 2 sets one in the status mask. Without the first mask,
  // "must be off" would look the same as "not part of the condition".
  const std::vector<DetectableApplianceStatus> conditions = {{2, true}, {0, false}};
  const auto bound = C::LinkageCmd::bindUserActionListAndDetectableApplianceStatusListCmd(
      detectable(D::InfraredWarning, 6), {3, 1}, conditions);
  ASSERT_TRUE(bound);
  expectSameCommand(*bound, L::setTriggerAction(kSn, 6, boolsAt(4, {1, 3}), boolsAt(4, {2}),
                                                boolsAt(4, {0, 2}), kFirm, kV2));

  // No device type is checked; empty lists give empty masks.
  const auto empty = C::LinkageCmd::bindUserActionListAndDetectableApplianceStatusListCmd(
      detectable(std::nullopt, 0), {}, {});
  ASSERT_TRUE(empty);
  expectSameCommand(*empty, L::setTriggerAction(kSn, 0, {}, {}, {}, kFirm, kV2));

  // The trigger index is the one thing the command cannot do without, so its absence gives no
  // value although the device type is there.
  EXPECT_FALSE(C::LinkageCmd::bindUserActionListAndDetectableApplianceStatusListCmd(
      detectable(D::InfraredWarning, std::nullopt), {3}, conditions));
}

TEST(Command, UserActionRecordsCompareTheWordByItsBits) {
  const Item a = item(D::SonSW_3D, 2, true, 254);
  // The parameter is printed as a plain decimal number, and the full text is compared, so a change
  // of format fails here.
  EXPECT_EQ(toString(a), "UserActionInfoNew(devTypeSet=SonSW_3D, applianceIndex=2, action=true, "
                         "para=254)");
  EXPECT_EQ(a, item(D::SonSW_3D, 2, true, 254));
  // Each entry differs from the first record in exactly one member, so a member left out of the
  // comparison is noticed.
  const Item differing[] = {item(D::SonSW_2D, 2, true, 254), item(D::SonSW_3D, 1, true, 254),
                            item(D::SonSW_3D, 2, false, 254), item(D::SonSW_3D, 2, true, 253)};
  for (const Item &other : differing) {
    SCOPED_TRACE(toString(other));
    EXPECT_NE(a, other);
  }
  // Equal records must have equal hashes, or an unordered container would store duplicates.
  EXPECT_EQ(std::hash<Item>{}(a), std::hash<Item>{}(item(D::SonSW_3D, 2, true, 254)));
  // Three records go in and two remain: the second equals the first, while the last, which differs
  // only in its parameter (253 instead of 254), stays separate.
  EXPECT_EQ((std::unordered_set<Item>{a, item(D::SonSW_3D, 2, true, 254), differing[3]}.size()),
            2u);

  const Added r{17, "$$$x###"};
  EXPECT_EQ(toString(r), "AddUserActionListCmdReturnType(seq=17, cmd=$$$x###)");
  EXPECT_EQ(r, (Added{17, "$$$x###"}));
  EXPECT_NE(r, (Added{18, "$$$x###"}));
  EXPECT_NE(r, (Added{17, "$$$y###"}));
}

// One day earlier than any clock this runs under, in epoch milliseconds (2001-09-09).
constexpr std::int64_t kLongAgo = 1'000'000'000'000;

// A mask with a day set marks a repeating timer, whose time is sent as given even when it lies in
// the past. Tests use it to keep the result independent of the clock.
WeekMask mondays() {
  WeekMask mask;
  mask.setWeekMaskBit(WeekMaskIndex::Monday, true);
  return mask;
}

// enable and action are given in the opposite order to the builders'; distinct values show a
// swap.
TEST(Command, VersionOneTimersPassTheApplianceAndKeepTimesThatNeedNoMove) {
  using T = TimerCmdCreator;
  const auto info = appliance(D::SonSW_2D, 3);
  const WeekMask none;
  // Far enough ahead that the time is still in the future when the call reads the clock, even on a
  // slow machine.
  const std::int64_t ahead = nowMillis() + 10 * 60 * 1000;
  // Adding never moves the time, whatever the mask. Modifying moves it only when it is past and no
  // day is set, so the rows here cover the two ways of not meeting that condition: a day in the
  // mask, or a time still ahead.
  expectEachSameAsBuilder({
      {"add: a past one-shot time is sent as given",
       [&] { return C::TimerCmd::addTimerV1Cmd(info, kLongAgo, false, true, none); },
       [&] { return T::addTimerV1(kSn, D::SonSW_2D, 3, true, false, kLongAgo, none, kFirm, kV2); }},
      {"add with a day",
       [&] { return C::TimerCmd::addTimerV1Cmd(info, kLongAgo, true, false, mondays()); },
       [&] {
         return T::addTimerV1(kSn, D::SonSW_2D, 3, false, true, kLongAgo, mondays(), kFirm, kV2);
       }},
      {"modify: a past time with a day is sent as given",
       [&] { return C::TimerCmd::modifyTimerV1Cmd(6, info, kLongAgo, false, true, mondays()); },
       [&] {
         return T::modifyTimerV1(kSn, 6, D::SonSW_2D, 3, true, false, kLongAgo, mondays(), kFirm,
                                 kV2);
       }},
      {"modify: a one-shot time ten minutes ahead is sent as given",
       [&] { return C::TimerCmd::modifyTimerV1Cmd(6, info, ahead, true, false, none); },
       [&] {
         return T::modifyTimerV1(kSn, 6, D::SonSW_2D, 3, false, true, ahead, none, kFirm, kV2);
       }},
  });
}

// What a function sends for a past one-shot time, which depends on the clock: the next
// occurrence as computed just before or just after the call (the minute may turn between).
template <class Build>
void expectMovedToNextOccurrence(std::int64_t past, Build build,
                                 const std::function<std::string(std::int64_t)> &want) {
  // Taken before and after the call, so that the clock reading inside the call lies between the
  // two. If the minute turns meanwhile, one of the two values still matches.
  const std::int64_t before = detail::calculateNextValidTimestamp(past);
  const std::string got = build();
  const std::int64_t after = detail::calculateNextValidTimestamp(past);
  // Guards the expected value itself. If the calculation returned the past time unchanged, both
  // sides would agree and the test would pass for nothing. The minute of slack allows for the
  // clock having gone on since.
  EXPECT_GT(before, nowMillis() - 60'000);
  const auto command = withoutDrawn(got);
  EXPECT_TRUE(command == withoutDrawn(want(before)) || command == withoutDrawn(want(after)))
      << command;
}

// Both flags are true here, so a swap of them would not show; the table of the previous test
// covers that, and this one looks only at the time.
TEST(Command, ModifyTimerV1MovesAPastOneShotTime) {
  const WeekMask none;
  expectMovedToNextOccurrence(
      kLongAgo,
      [&] {
        return C::TimerCmd::modifyTimerV1Cmd(2, appliance(D::MomSon, 1), kLongAgo, true, true,
                                             none);
      },
      [&](std::int64_t moved) {
        return TimerCmdCreator::modifyTimerV1(kSn, 2, D::MomSon, 1, true, true, moved, none, kFirm,
                                              kV2);
      });
}

TEST(Command, VersionTwoTimersMakeTheirMasksFromTheIndexLists) {
  using T = TimerCmdCreator;
  // Given out of order and with one false status, so that the masks show that positions come from
  // the indexes and not from the order of the lists.
  const std::vector<DetectableApplianceStatus> conditions = {{2, true}, {0, false}};
  const std::vector<bool> actions = boolsAt(4, {1, 3});
  const std::vector<bool> states = boolsAt(4, {2});
  const std::vector<bool> triggers = boolsAt(4, {0, 2});
  // All rows have a day set, so the past time is sent as it is and the expected commands can be
  // written without the clock.
  expectEachSameAsBuilder({
      {"add",
       [&] {
         return C::TimerCmd::addTimerV2Cmd(kSn, {3, 1}, conditions, kLongAgo, true, mondays());
       },
       [&] {
         return T::addTimerV2(kSn, actions, states, triggers, true, kLongAgo, mondays(), kFirm,
                              kV2);
       }},
      {"add, nothing bound",
       [&] { return C::TimerCmd::addTimerV2Cmd(kSn, {}, {}, kLongAgo, false, mondays()); },
       [&] { return T::addTimerV2(kSn, {}, {}, {}, false, kLongAgo, mondays(), kFirm, kV2); }},
      {"modify",
       [&] {
         return C::TimerCmd::modifyTimerV2Cmd(kSn, 4, {3, 1}, conditions, kLongAgo, false,
                                              mondays());
       },
       [&] {
         return T::modifyTimerV2(kSn, 4, actions, states, triggers, false, kLongAgo, mondays(),
                                 kFirm, kV2);
       }},
  });
}

// The eight numbers of a version-2 timer command.
std::vector<std::int64_t> timerParaOf(const std::string &framed) {
  // Throws when "timerPara" is missing or is not an array, so a command of another kind fails the
  // test instead of giving an empty list.
  const boost::json::value command = boost::json::parse(test::commandJson(framed, kV2));
  std::vector<std::int64_t> numbers;
  for (const boost::json::value &number : command.at("timerPara").as_array()) {
    // Accepts only numbers that parse as signed 64-bit. A word with bit 63 set must therefore have
    // been written as a negative number; as a large positive one it would throw here.
    numbers.push_back(number.as_int64());
  }
  return numbers;
}

// The words hold user actions 0 to 95 (31 and below in the low one) and triggers 0 to 63; an
// index past them sets no bit, and in particular does not disturb the bits of the others.
TEST(Command, VersionTwoTimerWordsAtEveryIndex) {
  using T = TimerCmdCreator;
  // A word with only bit 63 set, read as a signed number.
  constexpr std::int64_t kBit63 = std::numeric_limits<std::int64_t>::min();
  constexpr std::int32_t kFar = std::numeric_limits<std::int32_t>::max();
  // The four words as literal numbers, and below them the lists that make the builder produce the
  // same words. The lists leave out the indexes that no word can hold.
  struct Case {
    std::vector<std::int32_t> actions;
    std::vector<DetectableApplianceStatus> conditions;
    std::int64_t actionsLow, actionsHigh, triggerStatus, triggerMask;
    // The same words from the builder, with the entries the words carry.
    std::vector<bool> actionList, statusList, triggerList;
  };
  // One condition that must be on, so the status word and the mask word get the same bit.
  const auto one = [](std::int32_t index) {
    return std::vector<DetectableApplianceStatus>{{index, true}};
  };
  // Rows sit on both sides of each edge. Action 31 is the last in the low word and 32 is bit 0 of
  // the high one, so 63 gives bit 31 and 95 gives bit 63. Trigger 63 is the last to be kept. In
  // the last row action 3 gives 8, action 40 gives 1 << 8, trigger 5 gives 32, and the far indexes
  // add nothing.
  const Case cases[] = {
      {{0}, one(0), 1, 0, 1, 1, boolsAt(4, {0}), boolsAt(4, {0}), boolsAt(4, {0})},
      {{31},
       one(31),
       std::int64_t{1} << 31,
       0,
       std::int64_t{1} << 31,
       std::int64_t{1} << 31,
       boolsAt(32, {31}),
       boolsAt(32, {31}),
       boolsAt(32, {31})},
      {{32},
       one(32),
       0,
       1,
       std::int64_t{1} << 32,
       std::int64_t{1} << 32,
       boolsAt(36, {32}),
       boolsAt(36, {32}),
       boolsAt(36, {32})},
      {{63},
       one(63),
       0,
       std::int64_t{1} << 31,
       kBit63,
       kBit63,
       boolsAt(64, {63}),
       boolsAt(64, {63}),
       boolsAt(64, {63})},
      {{64}, one(64), 0, std::int64_t{1} << 32, 0, 0, boolsAt(68, {64}), {}, {}},
      {{95}, one(95), 0, kBit63, 0, 0, boolsAt(96, {95}), {}, {}},
      {{96}, one(96), 0, 0, 0, 0, {}, {}, {}},
      {{kFar}, one(kFar), 0, 0, 0, 0, {}, {}, {}},
      {{kFar, 40, 3},
       {{5, true}, {kFar, true}, {70, false}, {kFar, false}},
       8,
       std::int64_t{1} << 8,
       32,
       32,
       boolsAt(44, {3, 40}),
       boolsAt(8, {5}),
       boolsAt(8, {5})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.actions));
    const std::string added =
        C::TimerCmd::addTimerV2Cmd(kSn, c.actions, c.conditions, kLongAgo, true, mondays());
    const std::string modified =
        C::TimerCmd::modifyTimerV2Cmd(kSn, 7, c.actions, c.conditions, kLongAgo, false, mondays());
    // Adding and modifying must give the same four words, so both commands go through the same
    // checks.
    for (const std::string *command : {&added, &modified}) {
      const std::vector<std::int64_t> numbers = timerParaOf(*command);
      // Fatal, because the lines below read up to the eighth number without a further check.
      ASSERT_EQ(numbers.size(), 8u);
      EXPECT_EQ(numbers[4], c.actionsLow);
      EXPECT_EQ(numbers[5], c.actionsHigh);
      EXPECT_EQ(numbers[6], c.triggerStatus);
      EXPECT_EQ(numbers[7], c.triggerMask);
    }
    // The literal checks cover only the last four numbers; this compares the whole command,
    // including the time, the flags and the week mask.
    expectSameCommand(added, T::addTimerV2(kSn, c.actionList, c.statusList, c.triggerList, true,
                                           kLongAgo, mondays(), kFirm, kV2));
    expectSameCommand(modified, T::modifyTimerV2(kSn, 7, c.actionList, c.statusList, c.triggerList,
                                                 false, kLongAgo, mondays(), kFirm, kV2));
  }
}

// A command of some 200 bytes: the index must not cost a list as long as the index.
TEST(Command, VersionTwoTimerWithTheHighestIndexStaysSmall) {
#if defined(__linux__)
  constexpr std::int32_t kFar = std::numeric_limits<std::int32_t>::max();
  const WeekMask none;
  const auto run = test::peakInChild([&] {
    C::TimerCmd::addTimerV2Cmd(kSn, {kFar}, {{kFar, true}}, kLongAgo, true, none);
    C::TimerCmd::modifyTimerV2Cmd(kSn, 1, {kFar}, {{kFar, false}}, kLongAgo, true, none);
    return true;
  });
  // Tested first: where the memory cannot be measured the test is skipped, and the outcome of the
  // run is not taken for a failure.
  if (run.unmeasurable) {
    GTEST_SKIP() << run.failure;
  }
  ASSERT_TRUE(run.completed) << run.failure;
  // The limit is 16 MiB. A mask with an entry for every index up to 2147483647 would take 256 MiB
  // even at one bit per entry, so building the list and cutting it afterwards would fail here.
  EXPECT_LT(run.peakGrowthBytes, std::size_t{16} << 20);
#else
  GTEST_SKIP() << "the peak resident size is read from /proc";
#endif
}

// For version 2 both functions move a past one-shot time, unlike version 1, where adding sends it
// as given.
TEST(Command, VersionTwoTimersMoveAPastOneShotTime) {
  using T = TimerCmdCreator;
  const WeekMask none;
  const std::vector<DetectableApplianceStatus> conditions = {{1, true}};
  // Serves as action, status and trigger mask at once, since the action and the condition both
  // have index 1 and the condition is true.
  const std::vector<bool> one = boolsAt(4, {1});
  {
    SCOPED_TRACE("add");
    expectMovedToNextOccurrence(
        kLongAgo,
        [&] { return C::TimerCmd::addTimerV2Cmd(kSn, {1}, conditions, kLongAgo, true, none); },
        [&](std::int64_t moved) {
          return T::addTimerV2(kSn, one, one, one, true, moved, none, kFirm, kV2);
        });
  }
  {
    SCOPED_TRACE("modify");
    expectMovedToNextOccurrence(
        kLongAgo,
        [&] {
          return C::TimerCmd::modifyTimerV2Cmd(kSn, 0, {1}, conditions, kLongAgo, true, none);
        },
        [&](std::int64_t moved) {
          return T::modifyTimerV2(kSn, 0, one, one, one, true, moved, none, kFirm, kV2);
        });
  }
}

} // namespace
} // namespace vaxo

// The configuration and control groups: each checks the appliance's device type, then builds
// its command for the appliance's serial, type and index.

#include <vaxo/sdk/command.hpp>

#include "kit/low_bits.hpp"
#include "sdk/command_defaults.hpp"
#include "sdk/first_appearance.hpp"
#include "sdk/para_word.hpp"

#include <vaxo/creator/config_cmd_creator.hpp>
#include <vaxo/creator/control_cmd_creator.hpp>
#include <vaxo/protocol/device_type_classify.hpp>

#include <algorithm>

namespace vaxo {
namespace {

using detail::kCommandFactoryID;
using detail::kCommandVersion;
using Classify = DeviceTypeClassify;
using detail::isColourLamp;

// Any action other than On comes out as false.
constexpr bool onFlag(Command::ControlCmd::ControlAction action) noexcept {
  return action == Command::ControlCmd::ControlAction::On;
}

} // namespace

// Applies no device type check, so there is always a command to return and the result is a plain
// string, not an optional.
std::string Command::ConfigureCmd::modifyApplianceOnOffStatus(const ControllableApplianceInfo &info,
                                                              OnOffStatus onOffStatus) {
  return ConfigCmdCreator::modifyApplianceOnOffStatus(
      info.sn, info.devType, info.applianceIndex, onOffStatus, kCommandFactoryID, kCommandVersion);
}

// An empty result means that the type is not a dimmer. It says nothing about the percentage, which
// goes to the builder as given.
std::optional<std::string>
Command::ConfigureCmd::modifyMinimumBrightPercent(const ControllableApplianceInfo &info,
                                                  std::int32_t minBrightPercent) {
  if (!Classify::isDimmerDevice(info.devType)) {
    return std::nullopt;
  }
  return ConfigCmdCreator::setMinBrightPercent(info.sn, info.devType, info.applianceIndex,
                                               minBrightPercent, kCommandFactoryID,
                                               kCommandVersion);
}

std::optional<std::string>
Command::ConfigureCmd::modifyTurnOnBrightPercent(const ControllableApplianceInfo &info,
                                                 std::int32_t turnOnBrightPercent) {
  if (!Classify::isDimmerDevice(info.devType)) {
    return std::nullopt;
  }
  return ConfigCmdCreator::setTurnOnBrightPercent(info.sn, info.devType, info.applianceIndex,
                                                  turnOnBrightPercent, kCommandFactoryID,
                                                  kCommandVersion);
}

// Temperature lamps are accepted here as well as dimmers, unlike in the two brightness settings
// above.
std::optional<std::string>
Command::ConfigureCmd::modifyOnOffBrightAdjustSpeed(const ControllableApplianceInfo &info,
                                                    std::int32_t adjustSpeed) {
  if (!Classify::isDimmerDevice(info.devType) && !Classify::isTemperatureLampDevice(info.devType)) {
    return std::nullopt;
  }
  return ConfigCmdCreator::setOnOffBrightAdjustSpeed(
      info.sn, info.devType, info.applianceIndex, adjustSpeed, kCommandFactoryID, kCommandVersion);
}

// The parameter word is handed over whole, so the caller must have filled it with the colour
// channel layout.
std::optional<std::string>
Command::ConfigureCmd::modifyRGBDeviceTurnOnPara(const ControllableApplianceInfo &info,
                                                 const ParaStructure &para) {
  if (!isColourLamp(info.devType)) {
    return std::nullopt;
  }
  return ConfigCmdCreator::setRGBWTurnOnColor(info.sn, info.devType, info.applianceIndex, para,
                                              kCommandFactoryID, kCommandVersion);
}

// Covers one appliance; for several, controlApplianceGroupCmd puts those with the same serial and
// type into one command.
std::optional<std::string>
Command::ControlCmd::controlApplianceCmd(const ControllableApplianceInfo &info,
                                         ControlAction controlAction) {
  if (!Classify::isControllableDevice(info.devType)) {
    return std::nullopt;
  }
  return ControlCmdCreator::controlApplianceOnOff(info.sn, info.devType, info.applianceIndex,
                                                  onFlag(controlAction), kCommandFactoryID,
                                                  kCommandVersion);
}

// Groups the appliances by serial, then by type, and builds one command per group. Indexes 1, 2
// and 1 again of one type on serial A, plus index 1 on serial B, give two commands: A with 1 and
// 2, B with 1. An empty list, or one with nothing controllable, gives no commands.
std::vector<std::string> Command::ControlCmd::controlApplianceGroupCmd(
    const std::vector<ControllableApplianceInfo> &infoList, ControlAction controlAction) {
  // The indexes of one type on one gateway, each held once.
  struct TypeGroup {
    DeviceTypeSet key;
    std::vector<std::int32_t> indexes;
  };
  struct Gateway {
    // A view into the caller's infoList, not a copy. That list outlives the grouping and the
    // building of the commands, so the view stays valid throughout.
    std::string_view key; // the serial
    std::vector<TypeGroup> types;
  };
  // A gateway counts from its first appliance, controllable or not; a type only from a
  // controllable one, which is the same thing since controllability is a property of the type.
  std::vector<Gateway> gateways;
  for (const ControllableApplianceInfo &info : infoList) {
    // This reference must not be kept beyond the current pass, since adding another gateway later
    // can move the vector's elements.
    Gateway &gateway = detail::groupOf(gateways, std::string_view(info.sn));
    if (!Classify::isControllableDevice(info.devType)) {
      // A gateway whose appliances are all skipped here keeps an empty type list, so the loops
      // below build nothing for it.
      continue;
    }
    std::vector<std::int32_t> &indexes = detail::groupOf(gateway.types, info.devType).indexes;
    // An appliance listed twice must not appear twice in its command. The linear search also keeps
    // the indexes in the order they were first met, which a sorted set would not.
    if (std::find(indexes.begin(), indexes.end(), info.applianceIndex) == indexes.end()) {
      indexes.push_back(info.applianceIndex);
    }
  }
  std::vector<std::string> commands;
  for (const Gateway &gateway : gateways) {
    // Two types on one gateway need two commands, because each command names a single type.
    for (const TypeGroup &group : gateway.types) {
      commands.push_back(ControlCmdCreator::controlApplianceGroupOnOff(
          gateway.key, group.key, group.indexes, onFlag(controlAction), kCommandFactoryID,
          kCommandVersion));
    }
  }
  return commands;
}

// The device type decides how the same parameter word is read: as one brightness number, as
// brightness and temperature bytes, or as colour channels passed on whole. The tests run in that
// order and the first match wins; a type that matches none gives no command.
std::optional<std::string>
Command::ControlCmd::adjustableLightControlCmd(const ControllableApplianceInfo &info,
                                               const ParaStructure &para) {
  if (Classify::isDimmerDevice(info.devType)) {
    // The low 32 bits as a signed number, so a word of all ones in them is -1, which the builder
    // clamps; the upper bits do not reach the brightness.
    const std::int32_t brightness = detail::low32(para.getRawValue());
    return ControlCmdCreator::brightAdjust(info.sn, info.devType, info.applianceIndex, brightness,
                                           kCommandFactoryID, kCommandVersion);
  }
  if (Classify::isTemperatureLampDevice(info.devType)) {
    // A word of 0x3264 sends brightness 100 and temperature 50. Each getter returns one byte, 0 to
    // 255, so the casts lose nothing.
    return ControlCmdCreator::temperatureParaAdjust(
        info.sn, info.devType, info.applianceIndex,
        static_cast<std::int32_t>(para.getTemperatureLampBright()),
        static_cast<std::int32_t>(para.getTemperatureLampTemp()), kCommandFactoryID,
        kCommandVersion);
  }
  if (isColourLamp(info.devType)) {
    return ControlCmdCreator::rgbwParaAdjust(info.sn, info.devType, info.applianceIndex, para,
                                             kCommandFactoryID, kCommandVersion);
  }
  return std::nullopt;
}

// Only for curtains without a location; those with one are turned away here and go through
// curtainWithLocationControlCmd, which takes a percentage in place of an action.
std::optional<std::string>
Command::ControlCmd::curtainControlCmd(const ControllableApplianceInfo &info,
                                       ParaStructure::CurtainAction curtainAction) {
  if (!Classify::isCurtainWithoutLocationDevice(info.devType)) {
    return std::nullopt;
  }
  return ControlCmdCreator::curtainControl(info.sn, info.devType, info.applianceIndex,
                                           curtainAction, kCommandFactoryID, kCommandVersion);
}

std::optional<std::string>
Command::ControlCmd::curtainWithLocationControlCmd(const ControllableApplianceInfo &info,
                                                   std::int32_t curtainLocationPercentage) {
  if (!Classify::isCurtainWithLocationDevice(info.devType)) {
    return std::nullopt;
  }
  // The builder takes the position as a parameter word, hence the conversion from the signed
  // percentage.
  return ControlCmdCreator::curtainWithLocationControl(info.sn, info.devType, info.applianceIndex,
                                                       detail::wordOf(curtainLocationPercentage),
                                                       kCommandFactoryID, kCommandVersion);
}

// The command and the index go to the builder separately, so the caller does not pack them into a
// ParaStructure first.
std::optional<std::string> Command::ControlCmd::irControlCmd(const ControllableApplianceInfo &info,
                                                             ParaStructure::IrCmd irCmd,
                                                             std::int32_t irIndex) {
  if (!Classify::isIRDevice(info.devType)) {
    return std::nullopt;
  }
  return ControlCmdCreator::irControl(info.sn, info.devType, info.applianceIndex, irCmd, irIndex,
                                      kCommandFactoryID, kCommandVersion);
}

std::optional<std::string> Command::ControlCmd::activateDetectableApplianceCmd(
    const DetectableApplianceInfo &detectableApplianceInfo) {
  const auto &info = detectableApplianceInfo;
  // Type and index are both optional in this record. The presence tests must stay ahead of the
  // classification, which dereferences the type.
  if (!info.devType || !info.applianceIndex || !Classify::isInputDetectDevice(*info.devType)) {
    return std::nullopt;
  }
  // The type serves only for the check above; the command itself is built from the serial and the
  // index.
  return ControlCmdCreator::activateTrigger(info.sn, *info.applianceIndex, kCommandFactoryID,
                                            kCommandVersion);
}

} // namespace vaxo

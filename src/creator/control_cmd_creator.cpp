/*
 * Builds the text of the commands that switch, dim, colour and move appliances, send IR orders and
 * fire a trigger. The methods turn their arguments into pairs of key and value, or into a record
 * for the trigger, and hand them to a CommandFrame made for that one call, which returns the
 * finished command. Nothing is sent or remembered here. Percentages and curtain words are brought
 * into range before framing, whereas RGBW and IR words go out as they were packed.
 */
#include <vaxo/creator/control_cmd_creator.hpp>

#include "creator/command_frame.hpp"

#include <vaxo/kit/hex_tool_kit.hpp>

#include <algorithm>

namespace vaxo {
namespace {

using detail::CommandFrame;
using Key = ProtocolKey;

// Limits lamp percentages and curtain positions alike, so a change here moves both.
constexpr std::int32_t kPercentMax = 100;

// Pulls a value to the nearest bound instead of rejecting it: -5 becomes 0, 130 becomes 100 and 40
// stays 40. The caller gets no sign that its value was changed.
std::int32_t clampPercent(std::int32_t percent) { return std::clamp(percent, 0, kPercentMax); }

// A positionable curtain reads 0..100 as a position and a few codes above as commands (stop,
// change direction, initialise); those must reach it as they are, or a Stop would open it fully.
std::uint64_t curtainWord(std::uint64_t word) {
  // A further command code above 100 has to join this list, or the limit below turns it into
  // position 100.
  for (const auto code : {ParaStructure::CurtainWithLocAction::Initial,
                          ParaStructure::CurtainWithLocAction::ChangeDirection,
                          ParaStructure::CurtainWithLocAction::Stop}) {
    // The whole 64-bit word is compared, so a code with extra higher bits set does not match and
    // is limited like a position.
    if (word == static_cast<std::uint64_t>(raw(code))) {
      return word;
    }
  }
  // The word is unsigned, so an upper limit is enough: 55 stays 55, and 180, if it is no command
  // code, becomes 100. A negative number that was converted to 64 bits arrives as a huge one and
  // ends at 100 too, not at 0.
  return std::min<std::uint64_t>(word, kPercentMax);
}

} // namespace

// RlyMask names the appliance and RlyAction gives its new state. Off still sends the mask, because
// an action of "0" alone would not say which appliance is meant.
std::string ControlCmdCreator::controlApplianceOnOff(std::string_view sn,
                                                     DeviceTypeSet deviceTypeSet,
                                                     std::int32_t applianceIndex, bool action,
                                                     FactoryID factoryID,
                                                     ProtocolVersion protocolVersion) {
  const std::string mask = HexToolKit::indexToHexString(applianceIndex);
  return CommandFrame(sn, Cmd::Set, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet,
                        {{Key::RlyMask, mask}, {Key::RlyAction, action ? mask : "0"}});
}

// One mask stands for the whole list and one action applies to all of it. Appliances that need
// different states need separate calls.
std::string
ControlCmdCreator::controlApplianceGroupOnOff(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                              const std::vector<std::int32_t> &applianceIndexList,
                                              bool action, FactoryID factoryID,
                                              ProtocolVersion protocolVersion) {
  const std::string mask = HexToolKit::indexListToHexString(applianceIndexList);
  return CommandFrame(sn, Cmd::Set, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet,
                        {{Key::RlyMask, mask}, {Key::RlyAction, action ? mask : "0"}});
}

// RlyAction repeats the mask whatever the percentage, so a brightness of 0 goes out as "on" with
// value 0, not as the off command of controlApplianceOnOff.
std::string ControlCmdCreator::brightAdjust(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                            std::int32_t applianceIndex, std::int32_t brightPercent,
                                            FactoryID factoryID, ProtocolVersion protocolVersion) {
  const std::string mask = HexToolKit::indexToHexString(applianceIndex);
  return CommandFrame(sn, Cmd::Set, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet, {{Key::RlyMask, mask},
                                        {Key::RlyAction, mask},
                                        {Key::BrightPercentMask, mask},
                                        {Key::BrightPercent, clampPercent(brightPercent)}});
}

// Brightness and temperature travel together under the BrightPercent key, packed into one word,
// where brightAdjust puts a plain percentage under the same key.
std::string
ControlCmdCreator::temperatureParaAdjust(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                         std::int32_t applianceIndex, std::int32_t brightPercent,
                                         std::int32_t temperaturePercent, FactoryID factoryID,
                                         ProtocolVersion protocolVersion) {
  const std::string mask = HexToolKit::indexToHexString(applianceIndex);
  // Clamped below as well: the lamp reads each value from one byte, so a negative percentage
  // would otherwise arrive as a large one (-1 as 255).
  ParaStructure word;
  // Clamping works on the signed value, before the cast: 130 enters the word as 100 and -1 as 0.
  // After the cast a negative input could no longer be told from a very large one.
  word.setTemperatureLampBright(static_cast<std::uint64_t>(clampPercent(brightPercent)));
  word.setTemperatureLampTemp(static_cast<std::uint64_t>(clampPercent(temperaturePercent)));
  // The packed word must not go through clampPercent again, since a limit of 100 is meant for one
  // percentage and not for two values in one number.
  return CommandFrame(sn, Cmd::Set, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet, {{Key::RlyMask, mask},
                                        {Key::RlyAction, mask},
                                        {Key::BrightPercentMask, mask},
                                        {Key::BrightPercent, word.getRawValue()}});
}

// The caller packs the colour word and it is sent without a range check. It uses ParaMask and Para
// instead of the brightness keys, while RlyMask and RlyAction still carry the mask as in
// brightAdjust.
std::string ControlCmdCreator::rgbwParaAdjust(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                              std::int32_t applianceIndex,
                                              const ParaStructure &para, FactoryID factoryID,
                                              ProtocolVersion protocolVersion) {
  const std::string mask = HexToolKit::indexToHexString(applianceIndex);
  return CommandFrame(sn, Cmd::Set, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet, {{Key::RlyMask, mask},
                                        {Key::RlyAction, mask},
                                        {Key::ParaMask, mask},
                                        {Key::Para, para.getRawValue()}});
}

// Sends only ParaMask and Para, so no on or off state goes with the order. The word is put
// together here from the command and the index, and irIndex is not checked against a range.
std::string ControlCmdCreator::irControl(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                         std::int32_t applianceIndex, ParaStructure::IrCmd irCmd,
                                         std::int32_t irIndex, FactoryID factoryID,
                                         ProtocolVersion protocolVersion) {
  ParaStructure word;
  word.setIRPara(ParaStructure::IrValueType::Cmd, static_cast<std::uint64_t>(raw(irCmd)));
  // Widened with its sign, so a negative index lowers the word as signed arithmetic would.
  word.setIRPara(ParaStructure::IrValueType::Index,
                 static_cast<std::uint64_t>(static_cast<std::int64_t>(irIndex)));
  return CommandFrame(sn, Cmd::Set, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet,
                        {{Key::ParaMask, HexToolKit::indexToHexString(applianceIndex)},
                         {Key::Para, word.getRawValue()}});
}

// Sends the raw number of the action under the keys CurtainMask and CurtainAction. A curtain that
// takes a position is served by curtainWithLocationControl, which uses ParaMask and Para.
std::string ControlCmdCreator::curtainControl(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                              std::int32_t applianceIndex,
                                              ParaStructure::CurtainAction curtainAction,
                                              FactoryID factoryID,
                                              ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::Set, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet,
                        {{Key::CurtainMask, HexToolKit::indexToHexString(applianceIndex)},
                         {Key::CurtainAction, raw(curtainAction)}});
}

// The limit applies to the number that is sent; the caller's para stays as it was.
std::string ControlCmdCreator::curtainWithLocationControl(
    std::string_view sn, DeviceTypeSet deviceTypeSet, std::int32_t applianceIndex,
    const ParaStructure &para, FactoryID factoryID, ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::Set, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet,
                        {{Key::ParaMask, HexToolKit::indexToHexString(applianceIndex)},
                         {Key::Para, curtainWord(para.getRawValue())}});
}

// Uses a record instead of key and value pairs, and no device type or mask. Only the trigger index
// is passed on, unchecked; the common fields come from the frame.
std::string ControlCmdCreator::activateTrigger(std::string_view sn, std::int32_t triggerIndex,
                                               FactoryID factoryID,
                                               ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::DoTrigger, factoryID, protocolVersion)
      .recordCommand<ActivateTriggerPara>(triggerIndex);
}

} // namespace vaxo

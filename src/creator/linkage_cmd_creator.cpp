/*
 * Builds the commands that add an action and configure triggers: their actions, default action,
 * delay, status and emergency mark. Lists of bools become hex text through one helper, and the
 * values then go by position into the record type of the command, so the argument order must match
 * that record. Only addAction returns more than the text.
 */
#include <vaxo/creator/linkage_cmd_creator.hpp>

#include "creator/command_frame.hpp"

#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/protocol/device_type_util.hpp>

namespace vaxo {
namespace {

using detail::CommandFrame;

// The bool lists of this file all pass through here, so their masks share one encoding. An entry
// is identified by its position, so callers must keep false entries in place and not leave them
// out.
std::string maskText(const std::vector<bool> &list) {
  return HexToolKit::boolListToHexString(list);
}

} // namespace

// paraList is sent as numbers, while the three bool lists become mask text. The lengths of the
// lists are not compared, so the caller has to keep them in step.
AddActionCmdReturnType LinkageCmdCreator::addAction(
    std::string_view sn, DeviceTypeSet deviceTypeSet, const std::vector<bool> &applianceActionList,
    const std::vector<bool> &applianceMaskList, const std::vector<std::int64_t> &paraList,
    const std::vector<bool> &paraMaskList, FactoryID factoryID, ProtocolVersion protocolVersion) {
  // A device type set without a number is sent as 0; the command is still built.
  const std::int32_t devType = DeviceTypeUtil::findDeviceTypeNumber(raw(deviceTypeSet)).value_or(0);
  // The frame is kept in a variable because its sequence number is needed after the text is built.
  // Asking a second frame for it could give a number that does not belong to this command.
  const CommandFrame frame(sn, Cmd::AddAction, factoryID, protocolVersion);
  std::string cmd = frame.recordCommand<AddActionPara>(devType, maskText(applianceActionList),
                                                       maskText(applianceMaskList), paraList,
                                                       maskText(paraMaskList));
  return AddActionCmdReturnType{frame.seq(), std::move(cmd)};
}

// The three masks are plain strings once converted, so a swap would compile unnoticed. The order
// is user actions, trigger status, trigger mask.
std::string LinkageCmdCreator::setTriggerAction(std::string_view sn, std::int32_t triggerIndex,
                                                const std::vector<bool> &userActionMaskList,
                                                const std::vector<bool> &triggerStatusList,
                                                const std::vector<bool> &triggerMaskList,
                                                FactoryID factoryID,
                                                ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::SetTriggerAction, factoryID, protocolVersion)
      .recordCommand<SetTriggerActionPara>(triggerIndex, maskText(userActionMaskList),
                                           maskText(triggerStatusList), maskText(triggerMaskList));
}

std::string
LinkageCmdCreator::setTriggerDefaultAction(std::string_view sn, std::int32_t triggerIndex,
                                           const std::vector<bool> &defaultActionMaskList,
                                           FactoryID factoryID, ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::SetTriggerDefaultAction, factoryID, protocolVersion)
      .recordCommand<SetTriggerDefaultActionPara>(triggerIndex, maskText(defaultActionMaskList));
}

// The delay is passed on as given, without conversion or range check, even when it is zero or
// negative.
std::string LinkageCmdCreator::setTriggerDelay(std::string_view sn, std::int32_t triggerIndex,
                                               std::int32_t delaySecond, FactoryID factoryID,
                                               ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::SetTriggerDelay, factoryID, protocolVersion)
      .recordCommand<SetTriggerDelayPara>(triggerIndex, delaySecond);
}

// Addresses triggers through a mask and not through an index as the setters above do, so one
// command can cover several.
std::string LinkageCmdCreator::setTriggerStatus(std::string_view sn,
                                                const std::vector<bool> &triggerStatusList,
                                                const std::vector<bool> &triggerMaskList,
                                                FactoryID factoryID,
                                                ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::SetTriggerStatus, factoryID, protocolVersion)
      .recordCommand<SetTriggerStatusPara>(maskText(triggerStatusList), maskText(triggerMaskList));
}

// The command behind this name is Cmd::SetNoDisableTrigger. It takes a list and a mask in the same
// order as setTriggerStatus, and differs from it by command and record type.
std::string LinkageCmdCreator::setEmergencyTrigger(std::string_view sn,
                                                   const std::vector<bool> &emergencyTriggerList,
                                                   const std::vector<bool> &triggerMaskList,
                                                   FactoryID factoryID,
                                                   ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::SetNoDisableTrigger, factoryID, protocolVersion)
      .recordCommand<SetEmergencyTriggerPara>(maskText(emergencyTriggerList),
                                              maskText(triggerMaskList));
}

} // namespace vaxo

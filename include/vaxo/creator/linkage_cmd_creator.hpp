#pragma once

#include <vaxo/creator/add_action_cmd_return_type.hpp>
#include <vaxo/kit/record.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo {

// The automation commands: storing a user action, and setting what a trigger does, when and
// whether it may be disabled. Masks are Boolean lists in which entry i stands for item i; they
// travel as upper-case hex text. Nothing is checked: lists of any length, any index and any
// delay are written as given (except that ill-formed UTF-8 in the serial becomes U+FFFD).
struct LinkageCmdCreator {
  LinkageCmdCreator() = delete;

  // The command record of "addAction".
  struct AddActionPara {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::int32_t devType = 0;
    std::string rlyAction;
    std::string rlyMask;
    std::vector<std::int64_t> para;
    std::string paraMask;
    VAXO_VALUE_RECORD(AddActionPara, sn, seq, factoryID, cmd, devType, rlyAction, rlyMask, para,
                      paraMask)
  };

  // The command record of "setTriggerAction".
  struct SetTriggerActionPara {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::int32_t triggerIndex = 0;
    std::string actionMask;
    std::string triggerStatus;
    std::string triggerMask;
    VAXO_VALUE_RECORD(SetTriggerActionPara, sn, seq, factoryID, cmd, triggerIndex, actionMask,
                      triggerStatus, triggerMask)
  };

  // The command record of "setTriggerDefaultAction".
  struct SetTriggerDefaultActionPara {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::int32_t triggerIndex = 0;
    std::string defaultActionMask;
    VAXO_VALUE_RECORD(SetTriggerDefaultActionPara, sn, seq, factoryID, cmd, triggerIndex,
                      defaultActionMask)
  };

  // The command record of "setTriggerDelay".
  struct SetTriggerDelayPara {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::int32_t triggerIndex = 0;
    std::int32_t delay = 0;
    VAXO_VALUE_RECORD(SetTriggerDelayPara, sn, seq, factoryID, cmd, triggerIndex, delay)
  };

  // The command record of "setTriggerStatus".
  struct SetTriggerStatusPara {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::string triggerStatus;
    std::string triggerMask;
    VAXO_VALUE_RECORD(SetTriggerStatusPara, sn, seq, factoryID, cmd, triggerStatus, triggerMask)
  };

  // The command record of "setNoDisableTrigger".
  struct SetEmergencyTriggerPara {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::string noDisableTrigger;
    std::string triggerMask;
    VAXO_VALUE_RECORD(SetEmergencyTriggerPara, sn, seq, factoryID, cmd, noDisableTrigger,
                      triggerMask)
  };

  // Stores one user action for appliances of `deviceTypeSet`: `applianceMaskList` names the
  // appliances, `applianceActionList` switches each on (true) or off, `paraList` holds the
  // parameter words (their bits as signed numbers) and `paraMaskList` the appliances they apply
  // to. The gateway numbers the action itself; the result carries this command's sequence
  // number for matching its acknowledgement. A type without a numeric code goes out as 0.
  static AddActionCmdReturnType addAction(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                          const std::vector<bool> &applianceActionList,
                                          const std::vector<bool> &applianceMaskList,
                                          const std::vector<std::int64_t> &paraList,
                                          const std::vector<bool> &paraMaskList,
                                          FactoryID factoryID = FactoryID::TAVORA_NEUTRAL,
                                          ProtocolVersion protocolVersion = ProtocolVersion::V2);

  // The user actions trigger `triggerIndex` runs (entry i for stored action i), and its
  // condition: the status each index of `triggerMaskList` must have.
  static std::string setTriggerAction(std::string_view sn, std::int32_t triggerIndex,
                                      const std::vector<bool> &userActionMaskList,
                                      const std::vector<bool> &triggerStatusList,
                                      const std::vector<bool> &triggerMaskList, FactoryID factoryID,
                                      ProtocolVersion protocolVersion);

  // Entry i stands for the default action with raw value i (entry 0 for none).
  static std::string setTriggerDefaultAction(std::string_view sn, std::int32_t triggerIndex,
                                             const std::vector<bool> &defaultActionMaskList,
                                             FactoryID factoryID, ProtocolVersion protocolVersion);

  static std::string setTriggerDelay(std::string_view sn, std::int32_t triggerIndex,
                                     std::int32_t delaySecond, FactoryID factoryID,
                                     ProtocolVersion protocolVersion);

  // Sets the status of every trigger marked in `triggerMaskList`.
  static std::string setTriggerStatus(std::string_view sn,
                                      const std::vector<bool> &triggerStatusList,
                                      const std::vector<bool> &triggerMaskList, FactoryID factoryID,
                                      ProtocolVersion protocolVersion);

  // Marks the triggers of `triggerMaskList` as emergency triggers (true), which cannot be
  // disabled, or as ordinary ones; sent as "setNoDisableTrigger".
  static std::string setEmergencyTrigger(std::string_view sn,
                                         const std::vector<bool> &emergencyTriggerList,
                                         const std::vector<bool> &triggerMaskList,
                                         FactoryID factoryID, ProtocolVersion protocolVersion);
};

} // namespace vaxo

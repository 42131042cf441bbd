#pragma once

#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/firmware_version.hpp>
#include <vaxo/protocol/trigger_para.hpp>
#include <vaxo/sdk/default_action.hpp>
#include <vaxo/sdk/detectable_appliance_status.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vaxo {

// One trigger of an input device as a message reports it; its trigger index is the appliance
// index. The automation and timer commands take their address from sn and applianceIndex.
// Compared by identity.
class DetectableApplianceInfo {
public:
  // `triggerStatus` and `noDisableTrigger` are the message's own masks (entry t for trigger t),
  // not those of the trigger record.
  DetectableApplianceInfo(std::string sn, const TriggerPara &triggerPara,
                          const std::optional<std::vector<bool>> &triggerStatus,
                          const std::optional<std::vector<bool>> &noDisableTrigger,
                          std::optional<FirmwareVersion> fwVersion);

  const std::string sn; // the gateway's serial
  // The firmware version of the message's input devices.
  const std::optional<FirmwareVersion> fwVersion;

  std::optional<DeviceTypeSet> devType;       // type of the input device
  std::optional<std::int32_t> deviceIndex;    // index of the input device
  std::optional<std::int32_t> applianceIndex; // the trigger index
  std::optional<std::int32_t> subIndex;
  // The user actions the trigger starts, ascending.
  std::optional<std::vector<std::int32_t>> bindUserActionIndexList;
  // The trigger's conditions: which triggers must be in which state, ascending.
  std::optional<std::vector<DetectableApplianceStatus>> bindDetectableApplianceStatusList;
  // What the gateway itself does when the trigger fires.
  std::optional<std::vector<DefaultAction>> defaultActionList;
  std::int32_t activateDelay = 0; // seconds
  bool status = false;            // the trigger's entry in the message's trigger states
  bool isEmergency = false;       // an emergency trigger, which cannot be disabled
};

} // namespace vaxo

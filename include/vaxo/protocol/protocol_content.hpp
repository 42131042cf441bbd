#pragma once

#include <vaxo/protocol/cmd.hpp>
#include <vaxo/protocol/device_para.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/firmware_version.hpp>
#include <vaxo/protocol/production_id.hpp>
#include <vaxo/protocol/protocol_version.hpp>
#include <vaxo/protocol/timer_para_v1.hpp>
#include <vaxo/protocol/timer_para_v2.hpp>
#include <vaxo/protocol/trigger_para.hpp>
#include <vaxo/protocol/user_action_para.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vaxo {

// What the receive path reads out of one message, in four parts. Everything is held by value,
// so once frozen the whole graph is read-only and may be shared between threads. Compared by
// identity.
struct ProtocolContent {
  // The message's header keys.
  struct BaseContent {
    std::optional<std::string> sn;
    std::optional<std::int64_t> seq;
    std::optional<Cmd> cmd;
    std::optional<std::string> serviceDomain;
    std::optional<ProtocolVersion> protocolVersion;
    std::optional<FactoryID> factoryID;
    std::optional<ProductionID> productionID;
    std::optional<std::int32_t> hardwareID;
    std::optional<std::string> fwPath;
    std::optional<FirmwareVersion> fwVersion;
    std::optional<std::int32_t> confVer;
    std::optional<std::int32_t> failure; // the gateway's error code
  };

  struct TimerContent {
    std::optional<std::vector<TimerParaV1>> timerParaV1List; // from "timer"
    std::optional<std::vector<TimerParaV2>> timerParaV2List; // from "timerPara"
    std::optional<std::vector<bool>> timerInstalled;
  };

  struct OutputDevContent {
    // Element i: a device of the type with numeric code i is installed.
    std::optional<std::vector<bool>> outputDeviceInstalled;
    // One entry per device-type key of the message, in the message's key order.
    std::optional<std::vector<std::pair<DeviceTypeSet, DevicePara>>> devParaMap;
  };

  struct InputDevContent {
    std::optional<std::int32_t> inputDeviceIndex;
    std::optional<std::vector<bool>> inputDeviceInstalled;
    std::optional<std::vector<bool>> triggerStatus;
    std::optional<std::vector<bool>> noDisableTrigger;
    std::optional<std::vector<bool>> triggerInstalled;
    std::optional<std::vector<TriggerPara>> triggerParaList;
    std::optional<std::vector<bool>> actionInstalled;
    std::optional<std::vector<UserActionPara>> userActionParaList;
    std::optional<FirmwareVersion> ver;
  };

  std::optional<BaseContent> baseContent;
  std::optional<TimerContent> timerContent;
  std::optional<OutputDevContent> outputDevContent;
  std::optional<InputDevContent> inputDevContent;

  // Moves the finished container, parts and all, into its frozen handle; nothing reachable
  // through the handle can be changed. Parts never set stay absent.
  std::shared_ptr<const ProtocolContent> freezeSelf() &&;
};

} // namespace vaxo

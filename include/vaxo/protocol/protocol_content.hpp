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

#include <boost/json/fwd.hpp>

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

  // The four decoders of a received message. Each builds its part afresh from the keys it knows,
  // ignores every other key, and stores the part only as its last step, replacing the part held
  // before. Reads are strict: an absent key leaves its field unset; a value of the wrong JSON
  // kind (null included, except under "sn", "seq", "serviceDomain", "hardwareID", "fwPath",
  // "confVer" and "failure") raises std::invalid_argument, a number outside its range
  // std::out_of_range. A name or code that its enumeration lacks, and a mask with a bad hex
  // digit, leave the field unset. Nothing is caught: after an error the part is not stored.

  // "sn", "seq", "cmd", "serviceDomain", "protocolVersion", "factoryID", "productionID",
  // "hardwareID", "fwPath", "fwVersion", "confVer", "failure".
  void parseBaseInfo(const boost::json::object &jsonObject);

  // "outputDeviceInstalled", and one DevicePara for every top-level key that is the wire text of
  // a device type with a numeric code, in the message's key order; a device key whose value is
  // not an object raises std::invalid_argument.
  void parseOutputDeviceContent(const boost::json::object &jsonObject);

  // The input-device masks, "ver", "inputDeviceIndex", the triggers of "trigger" and the user
  // actions; which of the last two are read depends on baseContent's command, so call it after
  // parseBaseInfo. A trigger-setting acknowledgement adds the message itself as one more
  // trigger; "addActionAck" gives the message itself as the one user action, "getActionAck" the
  // lists of "userAction"; other commands take no user action. Both lists are always set.
  void parseInputDeviceContent(const boost::json::object &jsonObject);

  // "timerInstalled", the version-1 timers of "timer" and the version-2 timers of "timerPara";
  // each list stays unset when its key is absent.
  void parseTimerContent(const boost::json::object &jsonObject);

  // Moves the finished container, parts and all, into its frozen handle; nothing reachable
  // through the handle can be changed. Parts never set stay absent.
  std::shared_ptr<const ProtocolContent> freezeSelf() &&;
};

} // namespace vaxo

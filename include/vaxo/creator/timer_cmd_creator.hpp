#pragma once

#include <vaxo/kit/record.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/protocol_version.hpp>
#include <vaxo/protocol/week_mask.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo {

// The timer commands of both generations. A version-1 timer switches one appliance of a device
// type on or off; a version-2 timer runs stored user actions and carries trigger states.
// `timestamp` is the timer's time in epoch milliseconds and `weekMaskFromUserTimezone` the days
// the user picked in the system's time zone (no day for a one-shot timer); the days are moved
// to the UTC days on which the timer's time falls, judged in the zone in force at the call.
// Nothing is checked: any index, time, device type and list is written as given.
struct TimerCmdCreator {
  TimerCmdCreator() = delete;

  // The command record of "addTimer" and of "modifyTimer" with a timer text.
  struct AddOrModifyTimerV1Para {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::vector<std::string> timer;
    VAXO_VALUE_RECORD(AddOrModifyTimerV1Para, sn, seq, factoryID, cmd, timer)
  };

  // The command record of a version-1 deletion: "modifyTimer" with the bare index.
  struct DelTimerV1Para {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::vector<std::int32_t> timer;
    VAXO_VALUE_RECORD(DelTimerV1Para, sn, seq, factoryID, cmd, timer)
  };

  // The command record of "addTimer2" and "modifyTimer2": the eight numbers of the timer.
  struct AddOrModifyTimerV2Para {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::vector<std::int64_t> timerPara;
    VAXO_VALUE_RECORD(AddOrModifyTimerV2Para, sn, seq, factoryID, cmd, timerPara)
  };

  // The command record of "delTimer2": the timer index.
  struct DelTimerV2Para {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::vector<std::int32_t> timerPara;
    VAXO_VALUE_RECORD(DelTimerV2Para, sn, seq, factoryID, cmd, timerPara)
  };

  // Asks for the gateway's version-1 timers.
  static std::string getTimerV1(std::string_view sn, FactoryID factoryID,
                                ProtocolVersion protocolVersion);

  // A new timer (the gateway gives it its index) that switches appliance `applianceIndex` on
  // (`action` true) or off; `enable` arms it.
  static std::string addTimerV1(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                std::int32_t applianceIndex, bool action, bool enable,
                                std::int64_t timestamp, const WeekMask &weekMaskFromUserTimezone,
                                FactoryID factoryID, ProtocolVersion protocolVersion);

  // Replaces timer `timerIndex` as addTimerV1 describes it.
  static std::string modifyTimerV1(std::string_view sn, std::int32_t timerIndex,
                                   DeviceTypeSet deviceTypeSet, std::int32_t applianceIndex,
                                   bool action, bool enable, std::int64_t timestamp,
                                   const WeekMask &weekMaskFromUserTimezone, FactoryID factoryID,
                                   ProtocolVersion protocolVersion);

  // Sent as "modifyTimer" with the bare index, which the gateway reads as a deletion.
  static std::string deleteTimerV1(std::string_view sn, std::int32_t timerIndex,
                                   FactoryID factoryID, ProtocolVersion protocolVersion);

  // A new timer (the gateway gives it its index) that runs the user actions of `actionMaskList`
  // (entry i for stored action i) with the trigger states of `triggerStatusList` for the
  // triggers of `triggerMaskList`; `enable` arms it. Actions 0 to 95 and triggers 0 to 63 are
  // sent; later entries are not.
  static std::string addTimerV2(std::string_view sn, const std::vector<bool> &actionMaskList,
                                const std::vector<bool> &triggerStatusList,
                                const std::vector<bool> &triggerMaskList, bool enable,
                                std::int64_t timestamp, const WeekMask &weekMaskFromUserTimezone,
                                FactoryID factoryID, ProtocolVersion protocolVersion);

  // Replaces timer `timerIndex` as addTimerV2 describes it.
  static std::string modifyTimerV2(std::string_view sn, std::int32_t timerIndex,
                                   const std::vector<bool> &actionMaskList,
                                   const std::vector<bool> &triggerStatusList,
                                   const std::vector<bool> &triggerMaskList, bool enable,
                                   std::int64_t timestamp, const WeekMask &weekMaskFromUserTimezone,
                                   FactoryID factoryID, ProtocolVersion protocolVersion);

  static std::string delTimerV2(std::string_view sn, std::int32_t timerIndex, FactoryID factoryID,
                                ProtocolVersion protocolVersion);
};

} // namespace vaxo

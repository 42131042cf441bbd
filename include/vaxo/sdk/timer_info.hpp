#pragma once

#include <vaxo/kit/record.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/protocol_content.hpp>
#include <vaxo/protocol/timer_para_v1.hpp>
#include <vaxo/protocol/timer_para_v2.hpp>
#include <vaxo/protocol/week_mask.hpp>
#include <vaxo/sdk/detectable_appliance_status.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace vaxo {

// One appliance that a version-1 timer switches: on (true) or off.
struct TimerV1ApplianceAction {
  std::int32_t applianceIndex = 0; // within the device type
  bool action = false;
  VAXO_VALUE_RECORD(TimerV1ApplianceAction, applianceIndex, action)
};

// A version-1 timer as the app shows it. The weekdays are those of the phone's time zone at the
// moment the result is built; the gateway keeps them in UTC. Compared by identity.
class TimerV1Para {
public:
  explicit TimerV1Para(const TimerParaV1 &timerParaV1);

  std::int32_t timerIndex = 0;
  std::int64_t posix = 0;           // milliseconds since the epoch
  WeekMask weekMaskForUserTimeZone; // no day: a one-shot timer
  bool enable = false;
  DeviceTypeSet devType = DeviceTypeSet::Unknown;
  // Every appliance of the relay mask that has an action entry, ascending.
  std::vector<TimerV1ApplianceAction> applianceActionList;
};

// A version-2 timer as the app shows it: the user actions it runs and the trigger states it
// carries. Weekdays as for TimerV1Para. Compared by identity.
class TimerV2Para {
public:
  explicit TimerV2Para(const TimerParaV2 &timerParaV2);

  std::int32_t timerIndex = 0;
  std::int64_t posix = 0;
  WeekMask weekMaskForUserTimeZone;
  bool enable = false;
  std::vector<std::int32_t> bindActionIndexList; // ascending
  // Every trigger of the trigger mask that has a status entry, ascending.
  std::vector<DetectableApplianceStatus> bindDetectableApplianceStatusList;
};

// The timers of one message. Each field is absent when the message lacks its source. Compared
// by identity.
class TimerInfo {
public:
  // Everything it builds counts against Parser::kMaxBytesPerCall, as for
  // ControllableDeviceInfo; past it the constructor raises std::length_error.
  explicit TimerInfo(const ProtocolContent::TimerContent &timerContent);

  std::optional<std::vector<std::int32_t>> installedTimerIndexList; // ascending
  std::optional<std::vector<TimerV1Para>> timerV1ParaList;
  std::optional<std::vector<TimerV2Para>> timerV2ParaList;
};

} // namespace vaxo

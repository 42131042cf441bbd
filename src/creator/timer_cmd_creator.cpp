/*
 * Builds the commands for timers of two generations. The first generation packs a timer for one
 * appliance into a text, the second sends numbers made from action and trigger masks. Adding and
 * modifying share one helper per generation, which fills a fresh timer object, converts it and
 * frames the result; the Cmd and the timer index tell the two uses apart. Both helpers set the
 * common fields through fillBase.
 */
#include <vaxo/creator/timer_cmd_creator.hpp>

#include "creator/command_frame.hpp"
#include "creator/field_query.hpp"

#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/protocol/protocol_key.hpp>
#include <vaxo/protocol/timer_para_v1.hpp>
#include <vaxo/protocol/timer_para_v2.hpp>

namespace vaxo {
namespace {

using detail::CommandFrame;

// The base both generations share. The time is set before the days, because the days move to
// UTC by the weekday on which that time falls.
void fillBase(TimerParaV1::TimerBasePara &base, std::int32_t timerIndex, bool enable,
              std::int64_t timestamp, const WeekMask &weekMaskFromUserTimezone) {
  base.timerIndex = timerIndex;
  base.enable = enable;
  base.posix = timestamp;
  // The call receives only the user's days, so posix is where the time has to come from. As an
  // example of such a move, Monday 07:00 at UTC+8 is Sunday 23:00 in UTC, so the day sent must be
  // Sunday.
  base.setWeekMaskForUTC0(weekMaskFromUserTimezone);
}

// One timer text for "addTimer" (index 0, the gateway numbers it) or "modifyTimer".
std::string timerV1Command(Cmd cmd, std::string_view sn, std::int32_t timerIndex,
                           DeviceTypeSet deviceTypeSet, std::int32_t applianceIndex, bool action,
                           bool enable, std::int64_t timestamp,
                           const WeekMask &weekMaskFromUserTimezone, FactoryID factoryID,
                           ProtocolVersion protocolVersion) {
  TimerParaV1 timer;
  // Set here and not in fillBase, because a timer of the second generation is built without a
  // device type.
  timer.timerBasePara.devType = deviceTypeSet;
  fillBase(timer.timerBasePara, timerIndex, enable, timestamp, weekMaskFromUserTimezone);
  // Has to be filled before the action mask, which copies it when the timer switches on.
  timer.rlyMask = HexToolKit::indexToBoolList(applianceIndex);
  // Off sets no action bit, which the gateway reads as off for the masked appliance.
  timer.actionMask = action ? timer.rlyMask : std::vector<bool>{false};
  // The record takes a list of timer texts, and this sends a list of exactly one. The conversion
  // to text comes last, so a field set after it would not reach the command.
  return CommandFrame(sn, cmd, factoryID, protocolVersion)
      .recordCommand<TimerCmdCreator::AddOrModifyTimerV1Para>(
          std::vector<std::string>{timer.toTimerParaV1String()});
}

// The eight numbers for "addTimer2" (index 0, the gateway numbers it) or "modifyTimer2".
std::string timerV2Command(Cmd cmd, std::string_view sn, std::int32_t timerIndex,
                           const std::vector<bool> &actionMaskList,
                           const std::vector<bool> &triggerStatusList,
                           const std::vector<bool> &triggerMaskList, bool enable,
                           std::int64_t timestamp, const WeekMask &weekMaskFromUserTimezone,
                           FactoryID factoryID, ProtocolVersion protocolVersion) {
  // The three masks are copied in without comparing their lengths, and devType keeps the default
  // of the timer object. toParaList reads the finished object, so all fields must be set before it
  // is called.
  TimerParaV2 timer;
  fillBase(timer.timerBasePara, timerIndex, enable, timestamp, weekMaskFromUserTimezone);
  timer.userActionMask = actionMaskList;
  timer.triggerStatus = triggerStatusList;
  timer.triggerMask = triggerMaskList;
  return CommandFrame(sn, cmd, factoryID, protocolVersion)
      .recordCommand<TimerCmdCreator::AddOrModifyTimerV2Para>(timer.toParaList());
}

} // namespace

// Reuses the query behind the firmware version request, with only the field name changed. It
// returns the request text; reading the answer is left to the caller.
std::string TimerCmdCreator::getTimerV1(std::string_view sn, FactoryID factoryID,
                                        ProtocolVersion protocolVersion) {
  return detail::fieldQuery(sn, ProtocolKey::Timer, factoryID, protocolVersion);
}

// The result is only the command text, so the index that the gateway picks cannot be learned from
// this call.
std::string TimerCmdCreator::addTimerV1(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                        std::int32_t applianceIndex, bool action, bool enable,
                                        std::int64_t timestamp,
                                        const WeekMask &weekMaskFromUserTimezone,
                                        FactoryID factoryID, ProtocolVersion protocolVersion) {
  return timerV1Command(Cmd::AddTimer, sn, 0, deviceTypeSet, applianceIndex, action, enable,
                        timestamp, weekMaskFromUserTimezone, factoryID, protocolVersion);
}

// The timer is sent whole and not as a difference, so the caller must also supply the values that
// are to stay as they are. The days are again given in the user's time zone, even if the timer was
// read back in UTC.
std::string TimerCmdCreator::modifyTimerV1(std::string_view sn, std::int32_t timerIndex,
                                           DeviceTypeSet deviceTypeSet, std::int32_t applianceIndex,
                                           bool action, bool enable, std::int64_t timestamp,
                                           const WeekMask &weekMaskFromUserTimezone,
                                           FactoryID factoryID, ProtocolVersion protocolVersion) {
  return timerV1Command(Cmd::ModifyTimer, sn, timerIndex, deviceTypeSet, applianceIndex, action,
                        enable, timestamp, weekMaskFromUserTimezone, factoryID, protocolVersion);
}

std::string TimerCmdCreator::deleteTimerV1(std::string_view sn, std::int32_t timerIndex,
                                           FactoryID factoryID, ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::ModifyTimer, factoryID, protocolVersion)
      .recordCommand<DelTimerV1Para>(std::vector<std::int32_t>{timerIndex});
}

// Takes no device type or appliance index; the action mask and the two trigger lists take their
// place.
std::string TimerCmdCreator::addTimerV2(std::string_view sn,
                                        const std::vector<bool> &actionMaskList,
                                        const std::vector<bool> &triggerStatusList,
                                        const std::vector<bool> &triggerMaskList, bool enable,
                                        std::int64_t timestamp,
                                        const WeekMask &weekMaskFromUserTimezone,
                                        FactoryID factoryID, ProtocolVersion protocolVersion) {
  return timerV2Command(Cmd::AddTimer2, sn, 0, actionMaskList, triggerStatusList, triggerMaskList,
                        enable, timestamp, weekMaskFromUserTimezone, factoryID, protocolVersion);
}

// Three neighbouring parameters have the same type, so a swapped pair compiles without complaint.
// The order is action mask, trigger status, trigger mask, the same as in timerV2Command. As with
// the first generation, the complete timer has to be given.
std::string TimerCmdCreator::modifyTimerV2(std::string_view sn, std::int32_t timerIndex,
                                           const std::vector<bool> &actionMaskList,
                                           const std::vector<bool> &triggerStatusList,
                                           const std::vector<bool> &triggerMaskList, bool enable,
                                           std::int64_t timestamp,
                                           const WeekMask &weekMaskFromUserTimezone,
                                           FactoryID factoryID, ProtocolVersion protocolVersion) {
  return timerV2Command(Cmd::ModifyTimer2, sn, timerIndex, actionMaskList, triggerStatusList,
                        triggerMaskList, enable, timestamp, weekMaskFromUserTimezone, factoryID,
                        protocolVersion);
}

// The record takes a list, but it is filled with the one index given, so removing several timers
// takes one call for each.
std::string TimerCmdCreator::delTimerV2(std::string_view sn, std::int32_t timerIndex,
                                        FactoryID factoryID, ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::DelTimer2, factoryID, protocolVersion)
      .recordCommand<DelTimerV2Para>(std::vector<std::int32_t>{timerIndex});
}

} // namespace vaxo

// The timer group: the appliance's or the caller's values passed on, with a past one-shot time
// moved to its next occurrence where the function says so.

#include <vaxo/sdk/command.hpp>

#include "sdk/command_defaults.hpp"
#include "sdk/condition_masks.hpp"
#include "sdk/next_valid_timestamp.hpp"

#include <vaxo/creator/timer_cmd_creator.hpp>

namespace vaxo {
namespace {

using detail::kCommandFactoryID;
using detail::kCommandVersion;

// The entries the version-2 timer's words hold: user actions 0 to 95 in two words (0 to 31, and
// 64 bits from 32 on), triggers 0 to 63 in one each. A list longer than that gives the same
// words, so it is never built.
constexpr std::int64_t kActionsCarried = 96;
constexpr std::int64_t kTriggersCarried = 64;

// A one-shot timer (no day) whose time has passed would never fire.
std::int64_t oneShotAdjusted(std::int64_t timestamp, const WeekMask &weekMaskFromUserTimezone) {
  // An empty week mask is what marks a timer as one-shot. With no day set the time goes through
  // calculateNextValidTimestamp; with even one day set it is returned unchanged, however old it
  // is.
  return weekMaskFromUserTimezone.toULong() == 0 ? detail::calculateNextValidTimestamp(timestamp)
                                                 : timestamp;
}

} // namespace

std::string Command::TimerCmd::getTimerV1Cmd(std::string_view sn) {
  return TimerCmdCreator::getTimerV1(sn, kCommandFactoryID, kCommandVersion);
}

std::string Command::TimerCmd::addTimerV1Cmd(const ControllableApplianceInfo &info,
                                             std::int64_t timestamp, bool enable, bool action,
                                             const WeekMask &weekMaskFromUserTimezone) {
  // The creator takes action before enable, the reverse of this function's own parameters. Both
  // are bool, so the compiler would not notice a swap. The timestamp goes on as the caller gave
  // it, without oneShotAdjusted.
  return TimerCmdCreator::addTimerV1(info.sn, info.devType, info.applianceIndex, action, enable,
                                     timestamp, weekMaskFromUserTimezone, kCommandFactoryID,
                                     kCommandVersion);
}

std::string Command::TimerCmd::modifyTimerV1Cmd(std::int32_t timerIndex,
                                                const ControllableApplianceInfo &info,
                                                std::int64_t timestamp, bool enable, bool action,
                                                const WeekMask &weekMaskFromUserTimezone) {
  // Here the time does pass through oneShotAdjusted, so editing a one-shot timer whose time is
  // over gives it a new one. The mask itself is sent unchanged beside it. As in addTimerV1Cmd,
  // action goes before enable.
  return TimerCmdCreator::modifyTimerV1(
      info.sn, timerIndex, info.devType, info.applianceIndex, action, enable,
      oneShotAdjusted(timestamp, weekMaskFromUserTimezone), weekMaskFromUserTimezone,
      kCommandFactoryID, kCommandVersion);
}

std::string Command::TimerCmd::deleteTimerV1Cmd(std::string_view sn, std::int32_t timerIndex) {
  return TimerCmdCreator::deleteTimerV1(sn, timerIndex, kCommandFactoryID, kCommandVersion);
}

std::string Command::TimerCmd::addTimerV2Cmd(
    std::string_view sn, const std::vector<std::int32_t> &userActionIndexList,
    const std::vector<DetectableApplianceStatus> &detectableApplianceStatusList,
    std::int64_t timestamp, bool enable, const WeekMask &weekMaskFromUserTimezone) {
  const auto conditions = detail::conditionMasks(detectableApplianceStatusList, kTriggersCarried);
  return TimerCmdCreator::addTimerV2(sn, detail::maskBelow(userActionIndexList, kActionsCarried),
                                     conditions.triggerStatus, conditions.triggerMask, enable,
                                     oneShotAdjusted(timestamp, weekMaskFromUserTimezone),
                                     weekMaskFromUserTimezone, kCommandFactoryID, kCommandVersion);
}

std::string Command::TimerCmd::modifyTimerV2Cmd(
    std::string_view sn, std::int32_t timerIndex,
    const std::vector<std::int32_t> &userActionIndexList,
    const std::vector<DetectableApplianceStatus> &detectableApplianceStatusList,
    std::int64_t timestamp, bool enable, const WeekMask &weekMaskFromUserTimezone) {
  const auto conditions = detail::conditionMasks(detectableApplianceStatusList, kTriggersCarried);
  return TimerCmdCreator::modifyTimerV2(
      sn, timerIndex, detail::maskBelow(userActionIndexList, kActionsCarried),
      conditions.triggerStatus, conditions.triggerMask, enable,
      oneShotAdjusted(timestamp, weekMaskFromUserTimezone), weekMaskFromUserTimezone,
      kCommandFactoryID, kCommandVersion);
}

std::string Command::TimerCmd::deleteTimerV2Cmd(std::string_view sn, std::int32_t timerIndex) {
  // This takes the same arguments as deleteTimerV1Cmd, so only the choice of function decides
  // which kind of timer the index refers to.
  return TimerCmdCreator::delTimerV2(sn, timerIndex, kCommandFactoryID, kCommandVersion);
}

} // namespace vaxo

#include <vaxo/sdk/timer_info.hpp>

#include "kit/byte_budget.hpp"
#include "sdk/view_building.hpp"

namespace vaxo {

// The weekdays are worked out from the record's UTC days anew, in the zone current now; the
// record itself is only read, so a frozen content gives the same results.
TimerV1Para::TimerV1Para(const TimerParaV1 &timerParaV1)
    : timerIndex(timerParaV1.timerBasePara.timerIndex), posix(timerParaV1.timerBasePara.posix),
      weekMaskForUserTimeZone(timerParaV1.timerBasePara.getWeekMaskForUserTimeZone()),
      enable(timerParaV1.timerBasePara.enable), devType(timerParaV1.timerBasePara.devType),
      applianceActionList(detail::pairSetEntries<TimerV1ApplianceAction>(timerParaV1.rlyMask,
                                                                         timerParaV1.actionMask)) {}

TimerV2Para::TimerV2Para(const TimerParaV2 &timerParaV2)
    : timerIndex(timerParaV2.timerBasePara.timerIndex), posix(timerParaV2.timerBasePara.posix),
      weekMaskForUserTimeZone(timerParaV2.timerBasePara.getWeekMaskForUserTimeZone()),
      enable(timerParaV2.timerBasePara.enable),
      bindActionIndexList(detail::setIndexes(timerParaV2.userActionMask)),
      bindDetectableApplianceStatusList(detail::pairSetEntries<DetectableApplianceStatus>(
          timerParaV2.triggerMask, timerParaV2.triggerStatus)) {}

// Every timer charges its own lists as it builds them.
TimerInfo::TimerInfo(const ProtocolContent::TimerContent &timerContent) {
  const detail::BudgetScope scope;
  installedTimerIndexList = detail::setIndexes(timerContent.timerInstalled);
  timerV1ParaList = detail::mapList(timerContent.timerParaV1List,
                                    [](const TimerParaV1 &p) { return TimerV1Para(p); });
  timerV2ParaList = detail::mapList(timerContent.timerParaV2List,
                                    [](const TimerParaV2 &p) { return TimerV2Para(p); });
}

} // namespace vaxo

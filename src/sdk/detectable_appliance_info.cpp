/*
 * Builds the view of one trigger record from the record itself and from two masks that belong to
 * the whole message. Plain fields are copied and bit masks become index lists. The emergency flag
 * and the status are then looked up by the record's own trigger index.
 */
#include <vaxo/sdk/detectable_appliance_info.hpp>

#include "sdk/view_building.hpp"

#include <utility>

namespace vaxo {

DetectableApplianceInfo::DetectableApplianceInfo(
    std::string sn, const TriggerPara &triggerPara,
    const std::optional<std::vector<bool>> &triggerStatus,
    const std::optional<std::vector<bool>> &noDisableTrigger,
    std::optional<FirmwareVersion> fwVersion)
    : sn(std::move(sn)), fwVersion(std::move(fwVersion)), devType(triggerPara.inputDeviceType),
      deviceIndex(triggerPara.inputDeviceIndex), applianceIndex(triggerPara.triggerIndex),
      subIndex(triggerPara.subIndex),
      bindUserActionIndexList(detail::setIndexes(triggerPara.userActionMask)),
      activateDelay(triggerPara.delay.value_or(0)) {
  if (triggerPara.defaultActionMask) {
    auto &actions = defaultActionList.emplace();
    for (const std::int32_t bit : detail::setIndexes(*triggerPara.defaultActionMask)) {
      // A set bit that matches no DefaultAction is dropped, so the list can be present yet empty.
      if (const auto action = fromRaw<DefaultAction>(bit)) {
        actions.push_back(*action);
      }
    }
  }
  // Both masks are needed: mask 1,0,1 with status 0,1,1 gives (0, false) and (2, true).
  if (triggerPara.triggerMask && triggerPara.triggerStatus) {
    bindDetectableApplianceStatusList = detail::pairSetEntries<DetectableApplianceStatus>(
        *triggerPara.triggerMask, *triggerPara.triggerStatus);
  }
  // A trigger index that is negative (its wire number had the top bit set) names no entry of
  // the message's masks.
  if (applianceIndex && *applianceIndex >= 0) {
    // The cast relies on the sign check above; an index past a mask's end reads as false.
    const auto t = static_cast<std::size_t>(*applianceIndex);
    isEmergency = detail::entryOrFalse(noDisableTrigger, t);
    status = detail::entryOrFalse(triggerStatus, t);
  }
}

} // namespace vaxo

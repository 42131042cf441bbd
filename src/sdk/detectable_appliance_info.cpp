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
    // Only the first positions of the mask name an action.
    const auto &mask = *triggerPara.defaultActionMask;
    std::size_t count = 0;
    const auto eachAction = [&](auto &&f) {
      for (const auto &row : EnumTraits<DefaultAction>::rows) {
        const auto bit = static_cast<std::size_t>(raw(row.value));
        if (bit < mask.size() && mask[bit]) {
          f(row.value);
        }
      }
    };
    eachAction([&](DefaultAction) { ++count; });
    defaultActionList = detail::makeCharged<DefaultAction>(
        count, [&](auto &actions) { eachAction([&](DefaultAction a) { actions.push_back(a); }); });
  }
  if (triggerPara.triggerMask && triggerPara.triggerStatus) {
    bindDetectableApplianceStatusList = detail::pairSetEntries<DetectableApplianceStatus>(
        *triggerPara.triggerMask, *triggerPara.triggerStatus);
  }
  // A trigger index that is negative (its wire number had the top bit set) names no entry of
  // the message's masks.
  if (applianceIndex && *applianceIndex >= 0) {
    const auto t = static_cast<std::size_t>(*applianceIndex);
    isEmergency = detail::entryOrFalse(noDisableTrigger, t);
    status = detail::entryOrFalse(triggerStatus, t);
  }
}

} // namespace vaxo

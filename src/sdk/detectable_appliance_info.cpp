#include <vaxo/sdk/detectable_appliance_info.hpp>

#include "sdk/view_building.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace vaxo {
namespace {

// One past the highest raw value of a default action: the mask positions that may name one.
constexpr std::size_t kDefaultActionBits = [] {
  std::int32_t highest = 0;
  for (const auto &row : EnumTraits<DefaultAction>::rows) {
    highest = std::max(highest, raw(row.value));
  }
  return static_cast<std::size_t>(highest) + 1;
}();

} // namespace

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
    // Only the first few positions of the mask can name an action.
    const auto &mask = *triggerPara.defaultActionMask;
    const std::size_t end = std::min(mask.size(), kDefaultActionBits);
    defaultActionList = detail::collectCharged<DefaultAction>([&](auto &&f) {
      for (std::size_t bit = 0; bit < end; ++bit) {
        if (const auto action =
                mask[bit] ? fromRaw<DefaultAction>(static_cast<std::int32_t>(bit)) : std::nullopt) {
          f(*action);
        }
      }
    });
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

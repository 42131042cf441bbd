#include <vaxo/sdk/detectable_device_info.hpp>

#include "kit/byte_budget.hpp"
#include "sdk/view_building.hpp"

#include <string>

namespace vaxo {

// Every trigger and user action charges its own lists as it builds them.
DetectableDeviceInfo::DetectableDeviceInfo(std::string_view sn,
                                           const ProtocolContent::InputDevContent &content) {
  const detail::BudgetScope scope;
  installedDetectableApplianceIndexList = detail::setIndexes(content.triggerInstalled);
  updatedDetectableApplianceInfoList =
      detail::mapList(content.triggerParaList, [&](const TriggerPara &triggerPara) {
        detail::chargeCopy(sn);
        return DetectableApplianceInfo(std::string(sn), triggerPara, content.triggerStatus,
                                       content.noDisableTrigger, content.ver);
      });
  installedUserActionIndexList = detail::setIndexes(content.actionInstalled);
  updatedUserActionList =
      detail::mapList(content.userActionParaList, [](const UserActionPara &userActionPara) {
        return UserAction(userActionPara);
      });
}

} // namespace vaxo

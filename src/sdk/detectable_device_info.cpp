/*
 * Converts the input-device section of a message into index lists and per-record views. A list
 * absent from the content stays absent in the view.
 */
#include <vaxo/sdk/detectable_device_info.hpp>

#include "sdk/view_building.hpp"

#include <string>

namespace vaxo {

DetectableDeviceInfo::DetectableDeviceInfo(std::string_view sn,
                                           const ProtocolContent::InputDevContent &content)
    : installedDetectableApplianceIndexList(detail::setIndexes(content.triggerInstalled)),
      updatedDetectableApplianceInfoList(detail::mapList(
          content.triggerParaList,
          [&](const TriggerPara &triggerPara) {
            // Each appliance view gets its own string built from sn, while the status masks are
            // passed whole because the trigger index inside the record selects the entry.
            return DetectableApplianceInfo(std::string(sn), triggerPara, content.triggerStatus,
                                           content.noDisableTrigger, content.ver);
          })),
      installedUserActionIndexList(detail::setIndexes(content.actionInstalled)),
      updatedUserActionList(
          detail::mapList(content.userActionParaList, [](const UserActionPara &userActionPara) {
            return UserAction(userActionPara);
          })) {}

} // namespace vaxo

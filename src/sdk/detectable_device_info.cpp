#include <vaxo/sdk/detectable_device_info.hpp>

#include <vaxo/parser/protocol_parser.hpp>

#include "kit/byte_budget.hpp"
#include "sdk/view_building.hpp"

#include <string>

namespace vaxo {
namespace {

// A trigger's lists hold at most one entry per position of the mask each is read from.
void spendTrigger(detail::ByteBudget &budget, std::string_view sn, const TriggerPara &trigger) {
  budget.spend(detail::ByteBudget::copyBytes(sn));
  budget.spendArrayOf<std::int32_t>(detail::positions(trigger.userActionMask));
  budget.spendArrayOf<DefaultAction>(detail::positions(trigger.defaultActionMask));
  budget.spendArrayOf<DetectableApplianceStatus>(detail::positions(trigger.triggerMask));
}

// One entry per position of the relay mask, when there is a list at all.
void spendUserAction(detail::ByteBudget &budget, const UserActionPara &action) {
  if (action.rlyMask && action.paraMask && !action.paraMask->empty()) {
    budget.spendArrayOf<UserActionAppliancePara>(action.rlyMask->size());
  }
}

void build(DetectableDeviceInfo &info, std::string_view sn,
           const ProtocolContent::InputDevContent &content, detail::ByteBudget &budget) {
  info.installedDetectableApplianceIndexList = detail::setIndexes(content.triggerInstalled, budget);
  info.updatedDetectableApplianceInfoList =
      detail::mapList(content.triggerParaList, budget, [&](const TriggerPara &triggerPara) {
        spendTrigger(budget, sn, triggerPara);
        return DetectableApplianceInfo(std::string(sn), triggerPara, content.triggerStatus,
                                       content.noDisableTrigger, content.ver);
      });
  info.installedUserActionIndexList = detail::setIndexes(content.actionInstalled, budget);
  info.updatedUserActionList = detail::mapList(content.userActionParaList, budget,
                                               [&](const UserActionPara &userActionPara) {
                                                 spendUserAction(budget, userActionPara);
                                                 return UserAction(userActionPara);
                                               });
}

} // namespace

DetectableDeviceInfo::DetectableDeviceInfo(std::string_view sn,
                                           const ProtocolContent::InputDevContent &content) {
  detail::ByteBudget budget(ProtocolParser::kMaxMessageBytes);
  build(*this, sn, content, budget);
}

DetectableDeviceInfo::DetectableDeviceInfo(std::string_view sn,
                                           const ProtocolContent::InputDevContent &content,
                                           detail::ByteBudget &budget) {
  build(*this, sn, content, budget);
}

} // namespace vaxo

// The automation group: user actions grouped into "addAction" commands, and a trigger's
// actions and conditions.

#include <vaxo/sdk/command.hpp>

#include "sdk/command_defaults.hpp"
#include "sdk/condition_masks.hpp"
#include "sdk/first_appearance.hpp"
#include "sdk/para_word.hpp"

#include <vaxo/creator/linkage_cmd_creator.hpp>
#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/protocol/device_type_classify.hpp>

#include <algorithm>

namespace vaxo {
namespace {

using detail::kCommandFactoryID;
using detail::kCommandVersion;
using Classify = DeviceTypeClassify;
using Item = Command::LinkageCmd::UserActionInfoNew;
using Result = Command::LinkageCmd::AddUserActionListCmdReturnType;

// Types whose words carry a value for every appliance (a brightness, a position, an infrared
// code), so every appliance of the action has its word.
constexpr bool hasParaValues(DeviceTypeSet type) noexcept {
  return Classify::isDimmerDevice(type) || Classify::isTemperatureLampDevice(type) ||
         Classify::isCurtainWithLocationDevice(type) ||
         Classify::isCurtainWithoutLocationDevice(type) || Classify::isIRDevice(type);
}

Result added(std::string_view sn, DeviceTypeSet type, const std::vector<bool> &actions,
             const std::vector<bool> &appliances, const std::vector<std::int64_t> &paras,
             const std::vector<bool> &paraMask) {
  AddActionCmdReturnType built = LinkageCmdCreator::addAction(
      sn, type, actions, appliances, paras, paraMask, kCommandFactoryID, kCommandVersion);
  return Result{built.seq, std::move(built.cmd)};
}

// A colour lamp's action names one appliance and carries its colour bytes: Red, Green, Blue,
// Bright, and W for an RGBW lamp.
Result colourLampAction(std::string_view sn, DeviceTypeSet type, const Item &item) {
  using Rgbw = ParaStructure::RgbwType;
  const std::vector<bool> appliance = HexToolKit::indexToBoolList(item.applianceIndex);
  std::vector<std::int64_t> colour;
  for (const Rgbw channel : {Rgbw::Red, Rgbw::Green, Rgbw::Blue, Rgbw::Bright, Rgbw::W}) {
    if (channel != Rgbw::W || Classify::isRGBWLampDevice(type)) {
      colour.push_back(static_cast<std::int64_t>(item.para.getColor(channel)));
    }
  }
  // Off sets no action bit, which the gateway reads as off for the named appliance.
  const std::vector<bool> action = item.action ? appliance : std::vector<bool>{false};
  return added(sn, type, action, appliance, colour, appliance);
}

// One action for all items of a type, in ascending appliance index (a stable order, so items
// of one index keep theirs), one word per item.
Result groupAction(std::string_view sn, DeviceTypeSet type, std::vector<const Item *> items) {
  std::stable_sort(items.begin(), items.end(), [](const Item *a, const Item *b) {
    return a->applianceIndex < b->applianceIndex;
  });
  const bool valued = hasParaValues(type);
  const auto onOff = static_cast<std::uint64_t>(raw(ParaStructure::ParaAction::OnOff));
  std::vector<std::int32_t> appliances;
  std::vector<std::int32_t> switchedOn;
  std::vector<std::int32_t> onOffWords;
  std::vector<std::int64_t> paras;
  for (const Item *item : items) {
    appliances.push_back(item->applianceIndex);
    if (item->action) {
      switchedOn.push_back(item->applianceIndex);
    }
    // The word's bits as the signed number the command carries.
    paras.push_back(static_cast<std::int64_t>(item->para.getRawValue()));
    if (!valued && item->para.getRawValue() == onOff) {
      onOffWords.push_back(item->applianceIndex);
    }
  }
  const std::vector<bool> applianceMask = HexToolKit::indexListToBoolList(appliances);
  return added(sn, type, HexToolKit::indexListToBoolList(switchedOn), applianceMask, paras,
               valued ? applianceMask : HexToolKit::indexListToBoolList(onOffWords));
}

} // namespace

std::vector<Result> Command::LinkageCmd::addUserActionListCmd(
    const DetectableApplianceInfo &detectableApplianceInfo,
    const std::vector<UserActionInfoNew> &bindApplianceInfoList) {
  struct TypeGroup {
    DeviceTypeSet key;
    std::vector<const Item *> items;
  };
  std::vector<TypeGroup> groups;
  for (const Item &item : bindApplianceInfoList) {
    detail::groupOf(groups, item.devTypeSet).items.push_back(&item);
  }
  const std::string_view sn = detectableApplianceInfo.sn;
  std::vector<Result> results;
  for (TypeGroup &group : groups) {
    if (Classify::isInputDetectDevice(group.key)) {
      continue;
    }
    if (detail::isColourLamp(group.key)) {
      for (const Item *item : group.items) {
        results.push_back(colourLampAction(sn, group.key, *item));
      }
    } else {
      results.push_back(groupAction(sn, group.key, std::move(group.items)));
    }
  }
  return results;
}

std::optional<std::string>
Command::LinkageCmd::bindUserActionListAndDetectableApplianceStatusListCmd(
    const DetectableApplianceInfo &detectableApplianceInfo,
    const std::vector<std::int32_t> &userActionIndexList,
    const std::vector<DetectableApplianceStatus> &detectableApplianceStatusList) {
  if (!detectableApplianceInfo.applianceIndex) {
    return std::nullopt;
  }
  const auto conditions = detail::conditionMasks(detectableApplianceStatusList);
  return LinkageCmdCreator::setTriggerAction(
      detectableApplianceInfo.sn, *detectableApplianceInfo.applianceIndex,
      HexToolKit::indexListToBoolList(userActionIndexList), conditions.triggerStatus,
      conditions.triggerMask, kCommandFactoryID, kCommandVersion);
}

} // namespace vaxo

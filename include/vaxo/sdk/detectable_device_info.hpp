#pragma once

#include <vaxo/protocol/protocol_content.hpp>
#include <vaxo/sdk/detectable_appliance_info.hpp>
#include <vaxo/sdk/user_action.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vaxo {

// The input devices and the automation of one message: installed triggers and user actions,
// and one result object per trigger and per user action the message describes. Each field is
// absent when the message lacks its source. Compared by identity.
class DetectableDeviceInfo {
public:
  // The serial is not kept here; it goes into every trigger. Everything it builds counts
  // against Parser::kMaxBytesPerCall, as for ControllableDeviceInfo; past it the constructor
  // raises std::length_error.
  DetectableDeviceInfo(std::string_view sn, const ProtocolContent::InputDevContent &content);

  std::optional<std::vector<std::int32_t>> installedDetectableApplianceIndexList; // ascending
  std::optional<std::vector<DetectableApplianceInfo>> updatedDetectableApplianceInfoList;
  std::optional<std::vector<std::int32_t>> installedUserActionIndexList; // ascending
  std::optional<std::vector<UserAction>> updatedUserActionList;
};

} // namespace vaxo

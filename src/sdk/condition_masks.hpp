#pragma once

#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/sdk/detectable_appliance_status.hpp>

#include <cstdint>
#include <vector>

namespace vaxo::detail {

// Trigger conditions as a trigger setting and a version-2 timer carry them: the mask names
// every listed trigger, the states are true for those listed with status true.
struct ConditionMasks {
  std::vector<bool> triggerStatus;
  std::vector<bool> triggerMask;
};

inline ConditionMasks conditionMasks(const std::vector<DetectableApplianceStatus> &statusList) {
  std::vector<std::int32_t> listed;
  std::vector<std::int32_t> on;
  listed.reserve(statusList.size());
  for (const DetectableApplianceStatus &status : statusList) {
    listed.push_back(status.applianceIndex);
    if (status.status) {
      on.push_back(status.applianceIndex);
    }
  }
  return {HexToolKit::indexListToBoolList(on), HexToolKit::indexListToBoolList(listed)};
}

} // namespace vaxo::detail

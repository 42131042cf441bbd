#pragma once

#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/sdk/detectable_appliance_status.hpp>

#include <cstdint>
#include <vector>

namespace vaxo::detail {

// A bound above every index, for the masks sent as text: a text keeps them all, its length
// being part of the wire form.
inline constexpr std::int64_t kEveryIndex = std::int64_t{1} << 31;

// The mask of the listed indexes below `below`. A fixed-width word holds only its low entries,
// so the list it is folded from needs none above them, and a far index then costs no list as
// long as itself.
inline std::vector<bool> maskBelow(const std::vector<std::int32_t> &indexList, std::int64_t below) {
  std::vector<std::int32_t> carried;
  for (const std::int32_t index : indexList) {
    if (index < below) {
      carried.push_back(index);
    }
  }
  return HexToolKit::indexListToBoolList(carried);
}

// Trigger conditions as a trigger setting and a version-2 timer carry them: the mask names
// every listed trigger, the states are true for those listed with status true; both only below
// `below`.
struct ConditionMasks {
  std::vector<bool> triggerStatus;
  std::vector<bool> triggerMask;
};

inline ConditionMasks conditionMasks(const std::vector<DetectableApplianceStatus> &statusList,
                                     std::int64_t below = kEveryIndex) {
  std::vector<std::int32_t> listed;
  std::vector<std::int32_t> on;
  listed.reserve(statusList.size());
  for (const DetectableApplianceStatus &status : statusList) {
    if (status.applianceIndex < below) {
      listed.push_back(status.applianceIndex);
      if (status.status) {
        on.push_back(status.applianceIndex);
      }
    }
  }
  return {HexToolKit::indexListToBoolList(on), HexToolKit::indexListToBoolList(listed)};
}

} // namespace vaxo::detail

#pragma once

#include <vaxo/kit/record.hpp>

#include <cstdint>

namespace vaxo {

// A trigger together with the state it must have: one condition of a trigger or of a
// version-2 timer, and an input of the automation and timer commands.
struct DetectableApplianceStatus {
  std::int32_t applianceIndex = 0; // the trigger index
  bool status = false;
  VAXO_VALUE_RECORD(DetectableApplianceStatus, applianceIndex, status)
};

} // namespace vaxo

#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// The failure codes a gateway reports in "failure" that this library names.
#define VAXO_ERROR_CODE_ENTRIES(X)                                                                 \
  X(NoError, 0)                                                                                    \
  X(TimerReachMax, 1)                                                                              \
  X(TimerNotExist, 2)                                                                              \
  X(DeviceAmountReachMax, 11)
VAXO_ENUM_WITH_RAW(ErrorCode, std::int32_t, true, VAXO_ERROR_CODE_ENTRIES);
#undef VAXO_ERROR_CODE_ENTRIES

} // namespace vaxo

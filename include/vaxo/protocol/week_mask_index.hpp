#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// The weekdays; raw is both the flag index in a WeekMask and the bit number on the wire.
#define VAXO_WEEK_MASK_INDEX_ENTRIES(X)                                                            \
  X(Sunday, 0) X(Monday, 1) X(Tuesday, 2) X(Wednesday, 3) X(Thursday, 4) X(Friday, 5) X(Saturday, 6)
VAXO_ENUM_WITH_RAW(WeekMaskIndex, std::int32_t, true, VAXO_WEEK_MASK_INDEX_ENTRIES);
#undef VAXO_WEEK_MASK_INDEX_ENTRIES

} // namespace vaxo

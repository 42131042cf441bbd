#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// The power-on state of one channel, as carried in "powerOnStatus" and in the two-bit fields of
// "onOffStatus".
#define VAXO_ON_OFF_STATUS_ENTRIES(X)                                                              \
  X(Off, 0)                                                                                        \
  X(On, 1)                                                                                         \
  X(Follow, 2)                                                                                     \
  X(Reserve, 3)
VAXO_ENUM_WITH_RAW(OnOffStatus, std::int32_t, true, VAXO_ON_OFF_STATUS_ENTRIES);
#undef VAXO_ON_OFF_STATUS_ENTRIES

} // namespace vaxo

#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// What the gateway itself does when a trigger fires. Bit i of a trigger's default-action mask
// stands for the entry whose raw value is i, so bit 0 and bits above 4 name no entry.
#define VAXO_DEFAULT_ACTION_ENTRIES(X)                                                             \
  X(Alarm, 1)                                                                                      \
  X(AppPushNotification, 2)                                                                        \
  X(PhoneMessage, 3)                                                                               \
  X(PhoneCall, 4)
VAXO_ENUM_WITH_RAW(DefaultAction, std::int32_t, true, VAXO_DEFAULT_ACTION_ENTRIES);
#undef VAXO_DEFAULT_ACTION_ENTRIES

} // namespace vaxo

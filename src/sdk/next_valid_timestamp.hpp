#pragma once

#include <cstdint>

namespace vaxo::detail {

// The time a one-shot timer is sent with: `timestamp` (epoch milliseconds) itself while its
// local date and time has not passed, else its next occurrence by hour and minute after the
// current minute (today or tomorrow, seconds and milliseconds 0). Both times are read as local
// times of the zone in force at the call. A wall time that falls into a daylight-saving gap
// becomes the instant it gives under the offset before the gap (02:30 in a gap from 02:00 to
// 03:00 is sent as 03:30); one in an overlap becomes its first pass, or its second when the
// first has already gone by. A time the platform cannot convert is returned unchanged, and so is
// one whose next occurrence lies beyond the range of epoch milliseconds (only a current time
// near its end gives one); every other input, down to the earliest millisecond, has a result.
std::int64_t calculateNextValidTimestamp(std::int64_t timestamp);

// The same against the given current time (epoch milliseconds) instead of the system clock.
std::int64_t calculateNextValidTimestamp(std::int64_t timestamp, std::int64_t nowMillis);

} // namespace vaxo::detail

#pragma once

#include <cstdint>

namespace vaxo::detail {

// The draw of Util::randomSeq for a given clock reading, so the bound's edge can be tested.
std::int32_t randomSeqAt(std::int64_t epochMillis);

} // namespace vaxo::detail

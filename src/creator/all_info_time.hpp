#pragma once

#include "kit/low_bits.hpp"

#include <cstdint>

namespace vaxo::detail {

// The "time" of the full-information query for a clock reading in epoch milliseconds: whole
// seconds, cut to their low 32 bits and read as signed, as the gateway's field holds them.
constexpr std::int32_t allInfoTime(std::int64_t epochMillis) noexcept {
  return low32(static_cast<std::uint64_t>(epochMillis / 1000));
}

} // namespace vaxo::detail

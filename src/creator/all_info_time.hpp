#pragma once

#include <cstdint>

namespace vaxo::detail {

// The "time" of the full-information query for a clock reading in epoch milliseconds: whole
// seconds, cut to their low 32 bits and read as signed, as the gateway's field holds them.
constexpr std::int32_t allInfoTime(std::int64_t epochMillis) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(epochMillis / 1000));
}

} // namespace vaxo::detail

#pragma once

#include <cstdint>

namespace vaxo::detail {

// The low 32 bits as a signed number: how a 32-bit field of the gateway reads a wider number.
constexpr std::int32_t low32(std::uint64_t number) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

} // namespace vaxo::detail

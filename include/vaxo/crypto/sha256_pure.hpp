#pragma once

#include <vaxo/crypto/sha_pure.hpp>

#include <cstdint>

namespace vaxo {

// SHA-256 of FIPS 180-4: `Sha256Pure::digest(bytes)` in one shot, or an instance fed with
// `update` and finished once with `digest()`.
class Sha256Pure final : public ShaPure<detail::Sha256Family> {
public:
  static constexpr std::uint32_t UINT_MASK = 0xffffffffu;
  static constexpr std::uint64_t BYTE_MASK_FROM_ULONG = 0xffu;
  static constexpr std::uint32_t BYTE_MASK_FROM_UINT = 0xffu;
};

struct Sha256Properties {
  Sha256Properties() = delete;
  static constexpr std::int32_t MAX_HASH_BYTES = 32;
};

} // namespace vaxo

#pragma once

#include <vaxo/crypto/sha_pure.hpp>

#include <cstdint>

namespace vaxo {

// SHA-512 of FIPS 180-4: `Sha512Pure::digest(bytes)` in one shot, or an instance fed with
// `update` and finished once with `digest()`.
class Sha512Pure final : public ShaPure<detail::Sha512Family> {
public:
  static constexpr std::int32_t CHUNK_SIZE = detail::Sha512Family::rounds;
  static constexpr std::uint64_t ULONG_MASK = 0xffffffffffffffffull;
};

struct Sha512Properties {
  Sha512Properties() = delete;
  static constexpr std::int32_t MAX_HASH_BYTES = 64;
};

} // namespace vaxo

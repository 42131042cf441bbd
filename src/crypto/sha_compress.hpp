#pragma once

// The SHA-2 compression function, kept apart from the padding and buffering so that the fast
// paths and the portable one can be tested against each other.

#include <vaxo/crypto/sha_pure.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

namespace vaxo::detail {

// Compresses `blocks` consecutive whole blocks at `data` onto `state`, picking the fastest path
// this processor offers.
template <class Family>
void shaCompress(std::array<typename Family::Word, 8> &state, const std::uint8_t *data,
                 std::size_t blocks);

// The portable path on its own, whatever the processor.
template <class Family>
void shaCompressPortable(std::array<typename Family::Word, 8> &state, const std::uint8_t *data,
                         std::size_t blocks);

// Whether shaCompress<Sha256Family> uses the processor's SHA instructions.
bool sha256UsesHardware();

// While set, shaCompress of both families takes the portable path, whatever the processor
// offers, so that benchmarks and tests can run whole digests on it. Process-wide; change it only
// while no digest is being computed.
void shaForcePortable(bool portable) noexcept;

} // namespace vaxo::detail

#include <vaxo/crypto/sha_pure.hpp>

#include "crypto/sha_compress.hpp"
#include "kit/utf8.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace vaxo {
namespace {

constexpr const char *emptyUpdateMessage = "Updating with empty array is not allowed. If you need "
                                           "empty hash, just call digest without updating";

template <class Family> struct Messages;
template <> struct Messages<detail::Sha256Family> {
  static constexpr const char *finished =
      "This instance of updateable SHA256 was already finished once. You should use new instance";
  // The text form refuses a finished hasher before it looks at the text.
  static constexpr bool textChecksFinishedFirst = true;
};
template <> struct Messages<detail::Sha512Family> {
  static constexpr const char *finished =
      "This instance of updateable SHA512 was already finished once. You should use new instance";
  static constexpr bool textChecksFinishedFirst = false;
};

template <class Word> void storeBigEndian(Word w, std::uint8_t *out) {
  for (std::size_t i = 0; i < sizeof(Word); ++i) {
    out[i] = static_cast<std::uint8_t>(w >> (8 * (sizeof(Word) - 1 - i)));
  }
}

template <class Word> std::vector<std::uint8_t> stateBytes(const std::array<Word, 8> &state) {
  std::vector<std::uint8_t> out(8 * sizeof(Word));
  for (std::size_t i = 0; i < 8; ++i) {
    storeBigEndian(state[i], out.data() + i * sizeof(Word));
  }
  return out;
}

// Size of the padding in front of the length field. Signed arithmetic that wraps like the
// reference's 64-bit integers, so that no size (negative or huge) is undefined behaviour.
template <class Family> std::int64_t expansionSize(std::int64_t size) {
  constexpr std::int64_t blockBits = 8 * Family::blockBytes;
  constexpr std::uint64_t lengthBitsAndMarker = 8 * Family::lengthFieldBytes + 1;
  const auto bits =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(size) * 8u + lengthBitsAndMarker);
  const std::int64_t r = bits % blockBits;
  return (blockBits - r) / 8 + 1;
}

// Pads the last `tailSize` message bytes (fewer than one block) of a message of `totalSize` bytes
// and compresses the one or two blocks that result.
template <class Family>
void finish(std::array<typename Family::Word, 8> &state, const std::uint8_t *tail,
            std::size_t tailSize, std::int64_t totalSize) {
  constexpr std::size_t block = Family::blockBytes;
  std::array<std::uint8_t, 2 * block> last{};
  std::copy_n(tail, tailSize, last.begin());
  // The tail's own size fixes the padding (the total differs from it by whole blocks), so the
  // padding always fits the two blocks here whatever the total.
  const auto pad =
      static_cast<std::size_t>(expansionSize<Family>(static_cast<std::int64_t>(tailSize)));
  last[tailSize] = 0x80;
  const std::size_t end = tailSize + pad + Family::lengthFieldBytes;
  const std::uint64_t bits = static_cast<std::uint64_t>(totalSize) * 8u;
  storeBigEndian(bits, last.data() + end - 8);
  detail::shaCompress<Family>(state, last.data(), end / block);
}

} // namespace

template <class Family>
std::vector<std::uint8_t> ShaPure<Family>::digest(std::span<const std::uint8_t> inputMessage) {
  constexpr std::size_t block = Family::blockBytes;
  std::array<Word, 8> state = Family::iv;
  const std::size_t whole = inputMessage.size() / block;
  detail::shaCompress<Family>(state, inputMessage.data(), whole);
  finish<Family>(state, inputMessage.data() + whole * block, inputMessage.size() - whole * block,
                 static_cast<std::int64_t>(inputMessage.size()));
  return stateBytes(state);
}

template <class Family>
std::vector<std::uint8_t> ShaPure<Family>::createExpansionArray(std::int64_t originalSizeInBytes) {
  std::vector<std::uint8_t> out(
      static_cast<std::size_t>(expansionSize<Family>(originalSizeInBytes)), 0);
  out[0] = 0x80;
  return out;
}

template <class Family> void ShaPure<Family>::update(std::span<const std::uint8_t> data) {
  if (data.empty()) {
    throw std::runtime_error(emptyUpdateMessage);
  }
  if (digested_) {
    throw std::runtime_error(Messages<Family>::finished);
  }
  finished_ = false;
  constexpr std::size_t block = Family::blockBytes;
  const auto waiting = static_cast<std::size_t>(bufferCounter_);
  if (waiting + data.size() < block) {
    std::copy(data.begin(), data.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(waiting));
    bufferCounter_ += static_cast<std::int32_t>(data.size());
    return;
  }
  const std::uint8_t *p = data.data();
  std::size_t left = data.size();
  std::size_t blocks = 0;
  if (waiting != 0) {
    std::copy_n(p, block - waiting, buffer_.begin() + static_cast<std::ptrdiff_t>(waiting));
    detail::shaCompress<Family>(h_, buffer_.data(), 1);
    p += block - waiting;
    left -= block - waiting;
    blocks = 1;
  }
  const std::size_t whole = left / block;
  detail::shaCompress<Family>(h_, p, whole);
  blocks += whole;
  p += whole * block;
  left -= whole * block;
  // Counts wrap instead of overflowing; no real message comes near 2^63 bytes.
  counter_ = static_cast<std::int64_t>(static_cast<std::uint64_t>(counter_) + blocks * block);
  buffer_.fill(0);
  std::copy_n(p, left, buffer_.begin());
  bufferCounter_ = static_cast<std::int32_t>(left);
}

template <class Family> void ShaPure<Family>::update(std::string_view data) {
  if (Messages<Family>::textChecksFinishedFirst && digested_) {
    throw std::runtime_error(Messages<Family>::finished);
  }
  update(detail::bytesOf(data));
}

template <class Family> std::vector<std::uint8_t> ShaPure<Family>::digest() {
  // Finishing twice would compress the padding onto the final state again and give a value that
  // is no digest at all; the state already holds the digest, so hand it out again.
  if (!finished_) {
    const auto total = static_cast<std::int64_t>(static_cast<std::uint64_t>(counter_) +
                                                 static_cast<std::uint64_t>(bufferCounter_));
    finish<Family>(h_, buffer_.data(), static_cast<std::size_t>(bufferCounter_), total);
    finished_ = true;
  }
  digested_ = true;
  return stateBytes(h_);
}

template <class Family> void ShaPure<Family>::setH(std::span<const Word> value) {
  if (value.size() != h_.size()) {
    throw std::invalid_argument("h must hold 8 words, not " + std::to_string(value.size()));
  }
  std::copy(value.begin(), value.end(), h_.begin());
  finished_ = false;
}

template <class Family> void ShaPure<Family>::setCounter(std::int64_t value) {
  if (value < 0 || value % Family::blockBytes != 0) {
    throw std::invalid_argument("counter must be a non-negative multiple of " +
                                std::to_string(Family::blockBytes) + ", not " +
                                std::to_string(value));
  }
  counter_ = value;
  finished_ = false;
}

template <class Family> void ShaPure<Family>::setBufferCounter(std::int32_t value) {
  if (value < 0 || value >= Family::blockBytes) {
    throw std::invalid_argument("bufferCounter must lie in 0.." +
                                std::to_string(Family::blockBytes - 1) + ", not " +
                                std::to_string(value));
  }
  bufferCounter_ = value;
  finished_ = false;
}

template <class Family> void ShaPure<Family>::setBuffer(std::span<const std::uint8_t> value) {
  if (value.size() != buffer_.size()) {
    throw std::invalid_argument("buffer must hold " + std::to_string(buffer_.size()) +
                                " bytes, not " + std::to_string(value.size()));
  }
  std::copy(value.begin(), value.end(), buffer_.begin());
  finished_ = false;
}

template class ShaPure<detail::Sha256Family>;
template class ShaPure<detail::Sha512Family>;

} // namespace vaxo

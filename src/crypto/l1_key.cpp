#include "crypto/l1_key.hpp"

#include "kit/utf8.hpp"

#include <charconv>
#include <cstddef>
#include <stdexcept>

namespace vaxo::detail {
namespace {

constexpr std::size_t kPartLength = 5;
constexpr std::size_t kSequenceLength = 6;

std::string decimal(std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

} // namespace

std::string l1SerialPart(std::string_view sn) {
  // On UTF-8 text, "the last five bytes are ASCII" and "the last five characters are ASCII"
  // are the same test, so bytes are counted here; any other serial part is refused below.
  std::string part;
  if (sn.size() > kPartLength) {
    part.assign(sn.substr(sn.size() - kPartLength));
  } else {
    part.assign(kPartLength - sn.size(), '0');
    part.append(sn);
  }
  if (!isAscii(part)) {
    throw std::invalid_argument(
        "L1 key: the last five characters of \"sn\" must be ASCII to build the key");
  }
  return part;
}

std::string l1SequencePart(std::int64_t seq) {
  std::string text;
  if (seq < 1'000'000) {
    text = decimal(seq);
  } else {
    text = decimal(seq % 10'000'000);
    if (text.size() > kSequenceLength) {
      text.erase(0, text.size() - kSequenceLength);
    }
  }
  if (text.size() < kSequenceLength) {
    text.insert(0, kSequenceLength - text.size(), '0');
  }
  // Only the first six characters enter the key (a long negative number keeps its front).
  text.resize(kSequenceLength);
  return text;
}

std::array<std::uint8_t, 16> l1Key(std::string_view fixedPiece, std::string_view sn,
                                   std::int64_t seq) {
  const std::string serial = l1SerialPart(sn);
  const std::string sequence = l1SequencePart(seq);
  std::array<std::uint8_t, 16> key{};
  for (std::size_t n = 0; n < kPartLength; ++n) {
    key[3 * n] = static_cast<std::uint8_t>(fixedPiece.at(n));
    key[3 * n + 1] = static_cast<std::uint8_t>(serial[n]);
    key[3 * n + 2] = static_cast<std::uint8_t>(sequence[n]);
  }
  key[15] = static_cast<std::uint8_t>(sequence[5]);
  return key;
}

} // namespace vaxo::detail

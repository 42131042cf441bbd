#include "crypto/l1_key.hpp"

#include "kit/utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <stdexcept>

namespace vaxo::detail {
namespace {

constexpr std::size_t kPartLength = 5;
constexpr std::size_t kSequenceLength = 6;

// The parts are built in place: the key is made once per message, so no text is built for it.
std::array<char, kPartLength> serialPart(std::string_view sn) {
  std::array<char, kPartLength> part;
  const std::size_t pad = sn.size() < kPartLength ? kPartLength - sn.size() : 0;
  std::fill_n(part.begin(), pad, '0');
  std::copy(sn.end() - static_cast<std::ptrdiff_t>(kPartLength - pad), sn.end(),
            part.begin() + static_cast<std::ptrdiff_t>(pad));
  // On UTF-8 text, "the last five bytes are ASCII" and "the last five characters are ASCII"
  // are the same test, so bytes are counted here; any other serial part is refused.
  if (!isAscii(std::string_view(part.data(), part.size()))) {
    throw std::invalid_argument(
        "L1 key: the last five characters of \"sn\" must be ASCII to build the key");
  }
  return part;
}

std::array<char, kSequenceLength> sequencePart(std::int64_t seq) {
  std::array<char, kSequenceLength> part;
  if (seq >= 0) {
    // The last six digits of seq modulo 10,000,000 are those of seq modulo 1,000,000, so every
    // sequence number that is not negative gives its six low decimal digits.
    auto rest = static_cast<std::uint32_t>(seq % 1'000'000);
    for (auto it = part.rbegin(); it != part.rend(); ++it) {
      *it = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    return part;
  }
  char digits[24];
  const char *const end = std::to_chars(digits, digits + sizeof digits, seq).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < kSequenceLength) {
    std::fill_n(part.begin(), kSequenceLength - length, '0');
    std::copy(static_cast<const char *>(digits), end,
              part.end() - static_cast<std::ptrdiff_t>(length));
  } else {
    // Only the first six characters enter the key (a long negative number keeps its front).
    std::copy_n(digits, kSequenceLength, part.begin());
  }
  return part;
}

} // namespace

std::string l1SerialPart(std::string_view sn) {
  const auto part = serialPart(sn);
  return std::string(part.begin(), part.end());
}

std::string l1SequencePart(std::int64_t seq) {
  const auto part = sequencePart(seq);
  return std::string(part.begin(), part.end());
}

std::array<std::uint8_t, 16> l1Key(std::string_view fixedPiece, std::string_view sn,
                                   std::int64_t seq) {
  const auto serial = serialPart(sn);
  const auto sequence = sequencePart(seq);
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

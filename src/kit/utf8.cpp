#include "kit/utf8.hpp"

#include <cstddef>

namespace vaxo::detail {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(std::uint8_t b) { return (b & 0xC0u) == 0x80u; }

// Length of the well-formed sequence led by `lead` and the allowed range of its second byte
// (Unicode table 3-7); a length of 0 marks a byte that can never start a sequence.
struct Lead {
  std::size_t length;
  std::uint8_t secondLow;
  std::uint8_t secondHigh;
};

constexpr Lead leadOf(std::uint8_t lead) {
  if (lead < 0x80u) {
    return {1, 0, 0};
  }
  if (lead < 0xC2u) {
    return {0, 0, 0};
  }
  if (lead < 0xE0u) {
    return {2, 0x80, 0xBF};
  }
  if (lead == 0xE0u) {
    return {3, 0xA0, 0xBF};
  }
  if (lead == 0xEDu) {
    return {3, 0x80, 0x9F};
  }
  if (lead < 0xF0u) {
    return {3, 0x80, 0xBF};
  }
  if (lead == 0xF0u) {
    return {4, 0x90, 0xBF};
  }
  if (lead < 0xF4u) {
    return {4, 0x80, 0xBF};
  }
  if (lead == 0xF4u) {
    return {4, 0x80, 0x8F};
  }
  return {0, 0, 0};
}

std::string convert(const std::uint8_t *data, std::size_t size) {
  std::string out;
  out.reserve(size);
  std::size_t pos = 0;
  while (pos < size) {
    // Runs of ASCII are the common case and are copied in one piece.
    std::size_t run = pos;
    while (run < size && data[run] < 0x80u) {
      ++run;
    }
    out.append(reinterpret_cast<const char *>(data + pos), run - pos);
    pos = run;
    if (pos == size) {
      break;
    }
    const Lead lead = leadOf(data[pos]);
    if (lead.length == 0) {
      out.append(kReplacement);
      ++pos;
      continue;
    }
    // Count how many bytes of the sequence are well-formed so far; a shortfall means the bytes
    // read up to there form one maximal subpart and are replaced together.
    std::size_t good = 1;
    if (pos + 1 < size && data[pos + 1] >= lead.secondLow && data[pos + 1] <= lead.secondHigh) {
      good = 2;
      while (good < lead.length && pos + good < size && isContinuation(data[pos + good])) {
        ++good;
      }
    }
    if (good == lead.length) {
      out.append(reinterpret_cast<const char *>(data + pos), good);
    } else {
      out.append(kReplacement);
    }
    pos += good;
  }
  return out;
}

} // namespace

std::string textFromBytes(std::span<const std::uint8_t> bytes) {
  return convert(bytes.data(), bytes.size());
}

std::string textFromBytes(std::string_view bytes) {
  return convert(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

} // namespace vaxo::detail

#include "kit/utf8.hpp"

#include <cstddef>
#include <cstring>

namespace vaxo::detail {
namespace {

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

// The first position at or after `pos` that holds a byte above 0x7F, or `size`. Received text is
// mostly ASCII, so eight bytes are tested at a time.
std::size_t skipAscii(const std::uint8_t *data, std::size_t pos, std::size_t size) {
  constexpr std::uint64_t highBits = 0x8080808080808080u;
  while (pos + 8 <= size) {
    std::uint64_t word = 0;
    std::memcpy(&word, data + pos, sizeof word);
    if ((word & highBits) != 0) {
      break;
    }
    pos += 8;
  }
  while (pos < size && data[pos] < 0x80u) {
    ++pos;
  }
  return pos;
}

Utf8Run runAt(const std::uint8_t *data, std::size_t size) {
  std::size_t pos = 0;
  while (true) {
    pos = skipAscii(data, pos, size);
    if (pos == size) {
      return {Utf8Run::Kind::WellFormed, pos};
    }
    const Lead lead = leadOf(data[pos]);
    // Count how many bytes of the sequence are well-formed so far; a shortfall means the bytes
    // read up to there form one maximal subpart.
    std::size_t good = 1;
    if (lead.length != 0 && pos + 1 < size && data[pos + 1] >= lead.secondLow &&
        data[pos + 1] <= lead.secondHigh) {
      good = 2;
      while (good < lead.length && pos + good < size && isContinuation(data[pos + good])) {
        ++good;
      }
    }
    if (good == lead.length) {
      pos += good;
      continue;
    }
    if (pos > 0) {
      return {Utf8Run::Kind::WellFormed, pos};
    }
    const bool cutOff = lead.length != 0 && good == size;
    return {cutOff ? Utf8Run::Kind::Truncated : Utf8Run::Kind::IllFormed, good};
  }
}

void appendConverted(std::string &out, const std::uint8_t *data, std::size_t size) {
  const Utf8Run first = runAt(data, size);
  if (first.kind == Utf8Run::Kind::WellFormed && first.length == size) {
    out.append(reinterpret_cast<const char *>(data), size);
    return;
  }
  // Sized exactly before it is written: each ill-formed byte grows threefold, and a string grown
  // by doubling would hold up to twice the mended text while it copies.
  std::size_t converted = 0;
  for (std::size_t pos = 0; pos < size;) {
    const Utf8Run run = pos == 0 ? first : runAt(data + pos, size - pos);
    converted += run.kind == Utf8Run::Kind::WellFormed ? run.length : kReplacementCharacter.size();
    pos += run.length;
  }
  out.reserve(out.size() + converted);
  std::size_t pos = 0;
  while (pos < size) {
    const Utf8Run run = runAt(data + pos, size - pos);
    if (run.kind == Utf8Run::Kind::WellFormed) {
      out.append(reinterpret_cast<const char *>(data + pos), run.length);
    } else {
      out.append(kReplacementCharacter);
    }
    pos += run.length;
  }
}

std::string convert(const std::uint8_t *data, std::size_t size) {
  std::string out;
  appendConverted(out, data, size);
  return out;
}

} // namespace

std::string textFromBytes(std::span<const std::uint8_t> bytes) {
  return convert(bytes.data(), bytes.size());
}

std::string textFromBytes(std::string_view bytes) {
  return convert(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

void appendTextFromBytes(std::string &out, std::string_view bytes) {
  appendConverted(out, reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

void mendUtf8(std::string &text) {
  const auto *data = reinterpret_cast<const std::uint8_t *>(text.data());
  const Utf8Run run = runAt(data, text.size());
  if (run.kind != Utf8Run::Kind::WellFormed || run.length != text.size()) {
    text = convert(data, text.size());
  }
}

Utf8Run nextUtf8Run(std::string_view bytes) noexcept {
  return runAt(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

} // namespace vaxo::detail

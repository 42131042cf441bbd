#pragma once

// A fixed set of texts looked up in constant time: an open-addressing table built when
// compiling. It serves the text enumerations (a received "cmd" or device-type key) and the
// readers that walk the members of a received object once and find each key's row.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

namespace vaxo::detail {

// Two words of a text, read the same way when compiling and at run time: for eight bytes or
// more the first and the last eight (overlapping below sixteen), for four to seven the first and
// the last four, for fewer the bytes at the start, middle and end. With the length they hold the
// whole of any text up to sixteen bytes, so for those texts comparing the words is comparing the
// texts.
struct TextWords {
  std::uint64_t first = 0;
  std::uint64_t last = 0;

  friend constexpr bool operator==(const TextWords &, const TextWords &) = default;
};

template <class Word> constexpr Word loadTextWord(const char *p) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    if (!std::is_constant_evaluated()) {
      Word w;
      std::memcpy(&w, p, sizeof w);
      return w;
    }
  }
  Word w = 0;
  for (std::size_t i = 0; i < sizeof(Word); ++i) {
    w |= static_cast<Word>(static_cast<unsigned char>(p[i])) << (8 * i);
  }
  return w;
}

constexpr TextWords textWords(std::string_view text) noexcept {
  const char *p = text.data();
  const std::size_t n = text.size();
  if (n >= 8) {
    return {loadTextWord<std::uint64_t>(p), loadTextWord<std::uint64_t>(p + n - 8)};
  }
  if (n >= 4) {
    return {loadTextWord<std::uint32_t>(p), loadTextWord<std::uint32_t>(p + n - 4)};
  }
  if (n > 0) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
    };
    return {byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16, 0};
  }
  return {};
}

template <std::size_t N> class TextTable {
public:
  // `texts` must be distinct.
  constexpr explicit TextTable(const std::array<std::string_view, N> &texts) {
    for (std::size_t n = 0; n < N; ++n) {
      const TextWords words = textWords(texts[n]);
      entries_[n] = {words, texts[n]};
      std::size_t slot = slotOf(words, texts[n].size());
      while (slots_[slot] != 0) {
        if (entries_[slots_[slot] - 1].text == texts[n]) {
          throw "TextTable: texts repeat"; // not a constant expression: fails the build
        }
        slot = (slot + 1) & (kSlots - 1);
      }
      slots_[slot] = static_cast<Slot>(n + 1);
    }
  }

  // The position of `text` in the list given to the constructor, or none. The probe ends at the
  // first empty slot, and at least three in four slots are empty.
  constexpr std::optional<std::size_t> find(std::string_view text) const noexcept {
    const TextWords words = textWords(text);
    const std::size_t size = text.size();
    for (std::size_t slot = slotOf(words, size);; slot = (slot + 1) & (kSlots - 1)) {
      const Slot entry = slots_[slot];
      if (entry == 0) {
        return std::nullopt;
      }
      const Entry &e = entries_[entry - 1];
      if (e.words == words && e.text.size() == size &&
          (size <= 16 || e.text.substr(8, size - 16) == text.substr(8, size - 16))) {
        return entry - 1;
      }
    }
  }

private:
  using Slot = std::conditional_t<(N < 0xFF), std::uint8_t, std::uint16_t>; // position + 1
  static_assert(N > 0 && N < 0xFFFF);

  struct Entry {
    TextWords words;
    std::string_view text;
  };

  static constexpr std::size_t kSlots = std::bit_ceil(4 * N);
  static constexpr int kShift = 64 - std::countr_zero(kSlots);

  // A multiplication carries every bit of a word into the top bits, which pick the slot.
  static constexpr std::size_t slotOf(const TextWords &words, std::size_t size) noexcept {
    const std::uint64_t h = words.first * 0x9E3779B97F4A7C15u +
                            (words.last ^ static_cast<std::uint64_t>(size)) * 0xC2B2AE3D27D4EB4Fu;
    return static_cast<std::size_t>(h >> kShift);
  }

  std::array<Entry, N> entries_{};
  std::array<Slot, kSlots> slots_{};
};

} // namespace vaxo::detail

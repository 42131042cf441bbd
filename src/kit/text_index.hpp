#pragma once

// A fixed set of texts, such as the keys a reader knows, looked up in constant time: an
// open-addressing table built when compiling. A reader walks the members of a received object
// once and finds each key's row here, instead of looking every known key up in the object.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

namespace vaxo::detail {

template <std::size_t N> class TextIndex {
public:
  // `texts` must be distinct.
  constexpr explicit TextIndex(const std::array<std::string_view, N> &texts) : texts_(texts) {
    for (std::size_t n = 0; n < N; ++n) {
      std::size_t slot = slotOf(texts[n]);
      while (slots_[slot] != 0) {
        if (texts_[slots_[slot] - 1] == texts[n]) {
          throw "TextIndex: texts repeat"; // not a constant expression: fails the build
        }
        slot = (slot + 1) & (kSlots - 1);
      }
      slots_[slot] = static_cast<Slot>(n + 1);
    }
  }

  // The position of `text` in the list given to the constructor, or none. The probe ends at the
  // first empty slot, so a text outside the list costs no more than the longest run of the
  // fixed table, whatever it holds.
  constexpr std::optional<std::size_t> find(std::string_view text) const noexcept {
    for (std::size_t slot = slotOf(text);; slot = (slot + 1) & (kSlots - 1)) {
      const Slot entry = slots_[slot];
      if (entry == 0) {
        return std::nullopt;
      }
      if (sameText(texts_[entry - 1], text)) {
        return entry - 1;
      }
    }
  }

private:
  using Slot = std::uint16_t; // position + 1; 0 is an empty slot
  static_assert(N > 0 && N < 0xFFFF);

  // At least three empty slots for every text keep nearly every probe at its first slot.
  static constexpr std::size_t kSlots = std::bit_ceil(4 * N);
  static constexpr int kShift = 32 - std::countr_zero(kSlots);

  // The length and three characters: cheap, and enough to tell apart the keys of one reader.
  static constexpr std::size_t slotOf(std::string_view text) noexcept {
    std::uint32_t h = static_cast<std::uint32_t>(text.size()) << 24;
    if (!text.empty()) {
      h ^= static_cast<std::uint32_t>(static_cast<unsigned char>(text.front())) << 16 ^
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[text.size() / 2])) << 8 ^
           static_cast<unsigned char>(text.back());
    }
    return static_cast<std::size_t>((h * 0x9E3779B1u) >> kShift);
  }

  // Keys are short: a few overlapping loads inline beat a call to memcmp.
  static constexpr bool sameText(std::string_view a, std::string_view b) noexcept {
    const std::size_t size = a.size();
    if (size != b.size()) {
      return false;
    }
    if (std::is_constant_evaluated() || size < 4) {
      for (std::size_t n = 0; n < size; ++n) {
        if (a[n] != b[n]) {
          return false;
        }
      }
      return true;
    }
    const char *p = a.data();
    const char *q = b.data();
    if (size < 8) {
      return load<std::uint32_t>(p) == load<std::uint32_t>(q) &&
             load<std::uint32_t>(p + size - 4) == load<std::uint32_t>(q + size - 4);
    }
    // Whole words, then the last eight bytes, which may overlap the word before.
    for (std::size_t n = 0; n + 8 < size; n += 8) {
      if (load<std::uint64_t>(p + n) != load<std::uint64_t>(q + n)) {
        return false;
      }
    }
    return load<std::uint64_t>(p + size - 8) == load<std::uint64_t>(q + size - 8);
  }

  template <class Word> static Word load(const char *p) noexcept {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }

  std::array<std::string_view, N> texts_;
  std::array<Slot, kSlots> slots_{};
};

} // namespace vaxo::detail

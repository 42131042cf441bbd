#pragma once

// The one mechanism behind every enumeration of the library.
//
// An enumeration E is an `enum class` whose underlying value is the ordinal, plus a
// specialisation of EnumTraits<E> holding one constexpr table of rows {enumerator, name, raw}
// in ordinal order. Everything else (name, raw, ordinal, values, fromRaw) is written here once.
//
// Declaring an enumeration with one of the VAXO_*ENUM macros types each name once: the list
// macro produces the enumerators and the rows together, so the two cannot drift apart.

#include <vaxo/kit/text_table.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vaxo {

template <class E, class Raw> struct EnumRow {
  E value;
  std::string_view name;
  Raw raw;
};

// The row of an enumeration without raw values.
template <class E> struct EnumRow<E, void> {
  E value;
  std::string_view name;
};

// Specialised for every enumeration: `using Raw = ...;` (void for one without raw values),
// `static constexpr bool hasLookup`, `static constexpr std::array<EnumRow<E, Raw>, N> rows`.
template <class E> struct EnumTraits;

template <class E>
concept VaxoEnum = std::is_enum_v<E> && requires {
  EnumTraits<E>::rows;
};

template <VaxoEnum E> using EnumRaw = typename EnumTraits<E>::Raw;

// An enumeration whose entries carry a raw value; only these offer raw().
template <class E>
concept VaxoRawEnum = VaxoEnum<E> && !std::is_void_v<EnumRaw<E>>;

template <class E>
concept VaxoLookupEnum = VaxoRawEnum<E> && EnumTraits<E>::hasLookup;

template <VaxoEnum E> constexpr std::int32_t ordinal(E e) noexcept {
  return static_cast<std::int32_t>(e);
}

template <VaxoEnum E> constexpr std::size_t enumCount() noexcept {
  return EnumTraits<E>::rows.size();
}

template <VaxoEnum E> constexpr std::string_view name(E e) noexcept {
  return EnumTraits<E>::rows[static_cast<std::size_t>(e)].name;
}

template <VaxoRawEnum E> constexpr EnumRaw<E> raw(E e) noexcept {
  return EnumTraits<E>::rows[static_cast<std::size_t>(e)].raw;
}

// A fresh container of every entry in ordinal order; changing it changes nothing else.
template <VaxoEnum E> std::vector<E> values() {
  std::vector<E> out;
  out.reserve(enumCount<E>());
  for (const auto &row : EnumTraits<E>::rows) {
    out.push_back(row.value);
  }
  return out;
}

namespace detail {

template <class E, class Raw> struct RawIndexEntry {
  Raw raw;
  E value;
};

// Entries sorted by raw value, computed at compile time: the lookup needs no run-time
// initialisation, so it is safe from any thread at any moment.
template <VaxoRawEnum E> constexpr auto sortedByRaw() {
  using Raw = EnumRaw<E>;
  constexpr auto &rows = EnumTraits<E>::rows;
  std::array<RawIndexEntry<E, Raw>, rows.size()> index{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    index[i] = {rows[i].raw, rows[i].value};
  }
  std::sort(index.begin(), index.end(), [](const auto &a, const auto &b) { return a.raw < b.raw; });
  return index;
}

template <VaxoRawEnum E> inline constexpr auto rawIndex = sortedByRaw<E>();

// The raw texts in ordinal order, and the table that finds an entry by its text: received texts
// ("cmd", the device-type keys of a report) are looked up for every message.
template <VaxoRawEnum E> constexpr auto rawTexts() {
  constexpr auto &rows = EnumTraits<E>::rows;
  std::array<std::string_view, rows.size()> texts{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    texts[i] = rows[i].raw;
  }
  return texts;
}

template <VaxoRawEnum E> inline constexpr TextTable rawTextTable(rawTexts<E>());

template <VaxoEnum E> constexpr bool rowsAreWellFormed() {
  constexpr auto &rows = EnumTraits<E>::rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<std::size_t>(rows[i].value) != i) {
      return false;
    }
  }
  if constexpr (VaxoRawEnum<E>) {
    constexpr auto &index = rawIndex<E>;
    for (std::size_t i = 1; i < index.size(); ++i) {
      if (!(index[i - 1].raw < index[i].raw)) {
        return false;
      }
    }
  }
  return true;
}

// Fixed-capacity text, so a raw derived from a name can live in constexpr storage.
template <std::size_t Capacity> struct FixedText {
  std::array<char, Capacity> chars{};
  std::size_t size = 0;
  constexpr std::string_view view() const noexcept { return {chars.data(), size}; }
};

inline constexpr std::size_t kDerivedRawCapacity = 48;

// The wire text of most enumerations: the entry name with a lower-case first letter, unless the
// entry gives its own text (a non-empty `given[i]`).
template <std::size_t N>
constexpr auto lowerFirstAll(const std::array<std::string_view, N> &names,
                             const std::array<std::string_view, N> &given) {
  std::array<FixedText<kDerivedRawCapacity>, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    const bool own = !given[i].empty();
    const auto n = own ? given[i] : names[i];
    if (n.size() > kDerivedRawCapacity) {
      throw "enumeration name too long"; // not a constant expression: fails the build
    }
    for (std::size_t c = 0; c < n.size(); ++c) {
      out[i].chars[c] = n[c];
    }
    if (!own && !n.empty() && n[0] >= 'A' && n[0] <= 'Z') {
      out[i].chars[0] = static_cast<char>(n[0] - 'A' + 'a');
    }
    out[i].size = n.size();
  }
  return out;
}

template <class E, std::size_t N, class Raw>
constexpr auto makeRows(const std::array<std::string_view, N> &names,
                        const std::array<Raw, N> &raws) {
  std::array<EnumRow<E, Raw>, N> rows{};
  for (std::size_t i = 0; i < N; ++i) {
    rows[i] = {static_cast<E>(i), names[i], raws[i]};
  }
  return rows;
}

template <class E, std::size_t N>
constexpr auto makeRows(const std::array<std::string_view, N> &names) {
  std::array<EnumRow<E, void>, N> rows{};
  for (std::size_t i = 0; i < N; ++i) {
    rows[i] = {static_cast<E>(i), names[i]};
  }
  return rows;
}

template <class E, std::size_t N, std::size_t C>
constexpr auto makeRows(const std::array<std::string_view, N> &names,
                        const std::array<FixedText<C>, N> &raws) {
  std::array<EnumRow<E, std::string_view>, N> rows{};
  for (std::size_t i = 0; i < N; ++i) {
    rows[i] = {static_cast<E>(i), names[i], raws[i].view()};
  }
  return rows;
}

} // namespace detail

// The entry whose raw value equals `raw`, or no value. Exact comparison: case-sensitive text,
// no trimming. Never throws.
template <VaxoLookupEnum E> constexpr std::optional<E> fromRaw(EnumRaw<E> raw) noexcept {
  static_assert(detail::rowsAreWellFormed<E>(), "rows out of ordinal order or raws not unique");
  if constexpr (std::is_same_v<EnumRaw<E>, std::string_view>) {
    if (const auto at = detail::rawTextTable<E>.find(raw)) {
      return EnumTraits<E>::rows[*at].value;
    }
  } else {
    constexpr auto &index = detail::rawIndex<E>;
    const auto it =
        std::lower_bound(index.begin(), index.end(), raw,
                         [](const auto &entry, const auto &r) { return entry.raw < r; });
    if (it != index.end() && it->raw == raw) {
      return it->value;
    }
  }
  return std::nullopt;
}

// The text form of an entry is its name, never its raw value.
template <VaxoEnum E> std::ostream &operator<<(std::ostream &os, E e) { return os << name(e); }

} // namespace vaxo

// Declaration helpers. LIST(X) expands X(Entry) or X(Entry, raw) once per entry. The traits
// never name the enumerators, so an enumeration nested in a type declares itself in the type
// with VAXO_ENUM_DECLARE and its traits at namespace scope with a VAXO_ENUM_TRAITS_* macro.
// All of them are used inside namespace vaxo.
#define VAXO_ENUM_DETAIL_ENUMERATOR(e, ...) e,
#define VAXO_ENUM_DETAIL_NAME(e, ...) std::string_view{#e},
#define VAXO_ENUM_DETAIL_RAW(e, r) r,
#define VAXO_ENUM_DETAIL_GIVEN_TEXT(e, ...) std::string_view{__VA_ARGS__},

#define VAXO_ENUM_DECLARE(Enum, LIST)                                                              \
  enum class Enum : std::int32_t { LIST(VAXO_ENUM_DETAIL_ENUMERATOR) }

// The raw value is given with each entry: LIST(X) expands X(Entry, raw).
#define VAXO_ENUM_TRAITS_WITH_RAW(Enum, RawType, Lookup, LIST)                                     \
  template <> struct EnumTraits<Enum> {                                                            \
    using Raw = RawType;                                                                           \
    static constexpr bool hasLookup = Lookup;                                                      \
    static constexpr std::array names{LIST(VAXO_ENUM_DETAIL_NAME)};                                \
    static constexpr std::array<RawType, names.size()> raws{LIST(VAXO_ENUM_DETAIL_RAW)};           \
    static constexpr auto rows = ::vaxo::detail::makeRows<Enum>(names, raws);                      \
  }

// The raw text is the entry name with a lower-case first letter: LIST(X) expands X(Entry), or
// X(Entry, "text") for an entry whose wire text does not follow the rule.
#define VAXO_ENUM_TRAITS_LOWER_FIRST(Enum, Lookup, LIST)                                           \
  template <> struct EnumTraits<Enum> {                                                            \
    using Raw = std::string_view;                                                                  \
    static constexpr bool hasLookup = Lookup;                                                      \
    static constexpr std::array names{LIST(VAXO_ENUM_DETAIL_NAME)};                                \
    static constexpr std::array<std::string_view, names.size()> givenTexts{                        \
        LIST(VAXO_ENUM_DETAIL_GIVEN_TEXT)};                                                        \
    static constexpr auto rawTexts = ::vaxo::detail::lowerFirstAll(names, givenTexts);             \
    static constexpr auto rows = ::vaxo::detail::makeRows<Enum>(names, rawTexts);                  \
  }

// No raw value: the entries have a name and an ordinal only, so raw() and fromRaw() do not
// compile for them.
#define VAXO_ENUM_TRAITS_PLAIN(Enum, LIST)                                                         \
  template <> struct EnumTraits<Enum> {                                                            \
    using Raw = void;                                                                              \
    static constexpr bool hasLookup = false;                                                       \
    static constexpr std::array names{LIST(VAXO_ENUM_DETAIL_NAME)};                                \
    static constexpr auto rows = ::vaxo::detail::makeRows<Enum>(names);                            \
  }

#define VAXO_ENUM_WITH_RAW(Enum, RawType, Lookup, LIST)                                            \
  VAXO_ENUM_DECLARE(Enum, LIST);                                                                   \
  VAXO_ENUM_TRAITS_WITH_RAW(Enum, RawType, Lookup, LIST)

#define VAXO_ENUM_LOWER_FIRST(Enum, Lookup, LIST)                                                  \
  VAXO_ENUM_DECLARE(Enum, LIST);                                                                   \
  VAXO_ENUM_TRAITS_LOWER_FIRST(Enum, Lookup, LIST)

#define VAXO_ENUM_PLAIN(Enum, LIST)                                                                \
  VAXO_ENUM_DECLARE(Enum, LIST);                                                                   \
  VAXO_ENUM_TRAITS_PLAIN(Enum, LIST)

#pragma once

// Checks an enumeration against a table of expected rows written out independently of the
// library's own table, so a mistyped name, a raw value or a drift in order is caught.

#include <vaxo/kit/enumeration.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vaxo::test {

template <class E> struct ExpectedRow {
  std::string_view name;
  EnumRaw<E> raw;
};

template <VaxoRawEnum E> void expectEnumTable(const std::vector<ExpectedRow<E>> &expected) {
  static_assert(detail::rowsAreWellFormed<E>(), "rows out of ordinal order or raws not unique");
  const auto all = values<E>();
  ASSERT_EQ(all.size(), expected.size());
  ASSERT_EQ(enumCount<E>(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const E e = all[i];
    EXPECT_EQ(ordinal(e), static_cast<std::int32_t>(i));
    EXPECT_EQ(name(e), expected[i].name);
    EXPECT_EQ(raw(e), expected[i].raw);
    if constexpr (VaxoLookupEnum<E>) {
      EXPECT_EQ(fromRaw<E>(expected[i].raw), e);
    }
  }
}

// The same for an enumeration without raw values: names and ordinals only.
template <VaxoEnum E> void expectEnumNames(const std::vector<std::string_view> &expected) {
  static_assert(!VaxoRawEnum<E>, "an enumeration with raw values is checked with its raws");
  static_assert(detail::rowsAreWellFormed<E>(), "rows out of ordinal order");
  const auto all = values<E>();
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(ordinal(all[i]), static_cast<std::int32_t>(i));
    EXPECT_EQ(name(all[i]), expected[i]);
  }
}

} // namespace vaxo::test

/*
 * Declares three small enumerations through the VAXO_ENUM macros and checks the conversions they
 * gain: value to name, ordinal or raw, and raw back to value. One has text raws, mostly derived
 * from the entry names, one has explicit integer raws, and one nested in a struct has none. The
 * free functions find an enumeration's traits by its type, so the declarations come before the
 * tests that use them.
 */
#include <vaxo/kit/enumeration.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace vaxo {

// Enumeration traits are specialised in namespace vaxo itself, never in a nested namespace.
#define TEST_WORDS(X) X(Alpha) X(BetaGamma) X(Z) X(Own_Text, "own_text")
VAXO_ENUM_LOWER_FIRST(TestWord, true, TEST_WORDS);
#undef TEST_WORDS

// The raws are out of order and one is negative, so a mix-up of raw and ordinal shows: Second has
// ordinal 1 but raw -4.
#define TEST_CODES(X) X(First, 30) X(Second, -4) X(Third, 7)
VAXO_ENUM_WITH_RAW(TestCode, std::int32_t, true, TEST_CODES);
#undef TEST_CODES

struct Holder {
#define HOLDER_KINDS(X) X(Up) X(Down)
  VAXO_ENUM_DECLARE(Kind, HOLDER_KINDS);
};
// The traits stand outside Holder and expand HOLDER_KINDS a second time, so the list has to stay
// defined until here.
VAXO_ENUM_TRAITS_PLAIN(Holder::Kind, HOLDER_KINDS);
#undef HOLDER_KINDS
namespace {

TEST(Enumeration, DerivedRawLowersOnlyTheFirstLetter) {
  EXPECT_EQ(raw(TestWord::BetaGamma), "betaGamma");
  EXPECT_EQ(name(TestWord::BetaGamma), "BetaGamma");
  EXPECT_EQ(raw(TestWord::Z), "z");
  EXPECT_EQ(fromRaw<TestWord>("betaGamma"), TestWord::BetaGamma);
  // Lookup is exact: letter case counts, blanks are not trimmed, and the empty text matches no
  // entry.
  for (const char *miss : {"BetaGamma", "betagamma", " betaGamma", "", "betaGamma "}) {
    SCOPED_TRACE(miss);
    EXPECT_EQ(fromRaw<TestWord>(miss), std::nullopt);
  }
}

TEST(Enumeration, AnEntryMayGiveItsOwnText) {
  EXPECT_EQ(raw(TestWord::Own_Text), "own_text");
  EXPECT_EQ(name(TestWord::Own_Text), "Own_Text");
  EXPECT_EQ(fromRaw<TestWord>("own_text"), TestWord::Own_Text);
  EXPECT_EQ(fromRaw<TestWord>("own_Text"), std::nullopt);
  EXPECT_EQ(raw(TestWord::Alpha), "alpha");
}

TEST(Enumeration, IntegerRawsAreNotOrdinals) {
  EXPECT_EQ(ordinal(TestCode::Second), 1);
  EXPECT_EQ(raw(TestCode::Second), -4);
  EXPECT_EQ(fromRaw<TestCode>(-4), TestCode::Second);
  // 1 is the ordinal of Second but nobody's raw, so the lookup must come back empty.
  EXPECT_EQ(fromRaw<TestCode>(1), std::nullopt);
  EXPECT_EQ(fromRaw<TestCode>(30), TestCode::First);
}

TEST(Enumeration, ValuesAreFreshAndInOrdinalOrder) {
  auto a = values<TestCode>();
  const auto b = values<TestCode>();
  ASSERT_EQ(a, (std::vector{TestCode::First, TestCode::Second, TestCode::Third}));
  a.clear();
  EXPECT_EQ(b.size(), 3u);
  EXPECT_EQ(values<TestCode>().size(), 3u);
}

// An enumeration without raw values offers no raw() at all, rather than its ordinal in its place.
template <class E>
concept HasRaw = requires(E e) {
  raw(e);
};

TEST(Enumeration, NestedPlainEnumerationAndTextForm) {
  static_assert(!HasRaw<Holder::Kind> && !VaxoRawEnum<Holder::Kind>);
  static_assert(HasRaw<TestCode> && HasRaw<TestWord>);
  EXPECT_EQ(ordinal(Holder::Kind::Down), 1);
  EXPECT_EQ(name(Holder::Kind::Down), "Down");
  std::ostringstream os;
  os << TestCode::Third;
  EXPECT_EQ(os.str(), "Third");
}

} // namespace
} // namespace vaxo

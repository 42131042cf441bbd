/*
 * Checks what VAXO_VALUE_RECORD gives a struct: a text form, equality, a hash, and JSON both as
 * text and as a Boost.JSON value. Outer mixes the field kinds and nests Inner, and sample()
 * supplies one filled instance that most tests compare against. WithDigits holds a field type that
 * writes its own JSON, which takes a different path from the other operations. Directly written
 * JSON is compared with Boost.JSON's serialiser, so the two must agree to the byte.
 */
#include <vaxo/kit/record.hpp>
#include <vaxo/kit/record_json.hpp>

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace vaxo {

#define VAXO_RECORD_TEST_COLOUR(X) X(Red) X(GreenBlue)
VAXO_ENUM_PLAIN(RecordTestColour, VAXO_RECORD_TEST_COLOUR);
#undef VAXO_RECORD_TEST_COLOUR

namespace {

struct Inner {
  std::int32_t a;
  std::string b;
  VAXO_VALUE_RECORD(Inner, a, b)
};

struct Outer {
  std::string sn;
  std::int64_t seq;
  bool on;
  std::optional<std::int32_t> maybe;
  std::vector<bool> flags;
  std::vector<std::int64_t> numbers;
  Inner inner;
  VAXO_VALUE_RECORD(Outer, sn, seq, on, maybe, flags, numbers, inner)
};

struct WithEnum {
  RecordTestColour colour;
  std::optional<std::string> note;
  VAXO_VALUE_RECORD(WithEnum, colour, note)
};

// A field that writes its JSON itself: the digits of a number as a JSON string.
struct DigitsField {
  std::int32_t number;
  // Shared by all instances and never reset by the type itself, so a test has to zero it before
  // counting.
  static inline int written = 0;
  void appendJson(std::string &out) const {
    ++written;
    out += '"' + std::to_string(number) + '"';
  }
};

} // namespace

// A specialisation must stand in the template's own namespace, not in the unnamed one, which is
// why that is closed and reopened around it. It also has to come before the first use with
// DigitsField.
template <> struct RecordFieldValue<DigitsField> {
  static std::string get(const DigitsField &field) { return std::to_string(field.number); }
};

namespace {

struct WithDigits {
  std::int32_t a;
  DigitsField digits;
  VAXO_VALUE_RECORD(WithDigits, a, digits)
};

Outer sample() {
  return Outer{"SN-01", -5, true, std::nullopt, {true, false}, {7, 8}, Inner{3, "x y"}};
}

TEST(ValueRecord, TextFormListsEveryFieldInDeclarationOrder) {
  EXPECT_EQ(toString(sample()), "Outer(sn=SN-01, seq=-5, on=true, maybe=null, flags=[true, false], "
                                "numbers=[7, 8], inner=Inner(a=3, b=x y))");
  EXPECT_EQ(toString(WithEnum{RecordTestColour::GreenBlue, "n"}),
            "WithEnum(colour=GreenBlue, note=n)");
  // The last pair of braces value-initialises inner, so a is 0 although Inner gives it no default.
  // Empty text prints as nothing at all, unlike an unset optional, which prints null.
  EXPECT_EQ(toString(Outer{"", 0, false, 4, {}, {}, {}}),
            "Outer(sn=, seq=0, on=false, maybe=4, flags=[], numbers=[], inner=Inner(a=0, b=))");
  std::ostringstream os;
  os << Inner{1, "z"};
  EXPECT_EQ(os.str(), "Inner(a=1, b=z)");
}

TEST(ValueRecord, EqualityComparesEveryField) {
  const Outer base = sample();
  EXPECT_EQ(base, sample());
  // Each change touches one field of a fresh copy. Setting maybe to 0 proves that an unset
  // optional differs from a zero, and the longer flags list that length counts.
  const std::vector<std::function<void(Outer &)>> changes = {
      [](Outer &o) { o.sn = "SN-02"; },
      [](Outer &o) { o.seq = 5; },
      [](Outer &o) { o.on = false; },
      [](Outer &o) { o.maybe = 0; },
      [](Outer &o) { o.flags.push_back(true); },
      [](Outer &o) { o.numbers[1] = 9; },
      [](Outer &o) { o.inner.b[0] = 'q'; },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    Outer other = sample();
    changes[i](other);
    EXPECT_NE(base, other);
    EXPECT_FALSE(base == other);
  }
}

TEST(ValueRecord, HashCombinesFieldHashesWithMultiplier31) {
  const Inner inner{3, "x y"};
  const std::size_t innerHash =
      std::hash<std::int32_t>{}(3) * 31u + std::hash<std::string>{}("x y");
  EXPECT_EQ(std::hash<Inner>{}(inner), innerHash);

  const Outer o = sample();
  // A list starts from 1 where a record starts from 0, so for two elements the result is (31 + h1)
  // * 31 + h2.
  std::size_t flagsHash = (1u * 31u + std::hash<bool>{}(true)) * 31u + std::hash<bool>{}(false);
  std::size_t numbersHash =
      (1u * 31u + std::hash<std::int64_t>{}(7)) * 31u + std::hash<std::int64_t>{}(8);
  // Folds the fields in declaration order. The unset optional contributes 0 but still takes its
  // turn, so the multiplication by 31 happens for it as well.
  std::size_t expected = 0;
  for (const std::size_t h :
       {std::hash<std::string>{}("SN-01"), std::hash<std::int64_t>{}(-5), std::hash<bool>{}(true),
        std::size_t{0}, flagsHash, numbersHash, innerHash}) {
    expected = expected * 31u + h;
  }
  EXPECT_EQ(std::hash<Outer>{}(o), expected);

  // Two equal records must collapse into one entry, which needs hash and equality to agree.
  std::unordered_set<Outer> set{sample(), sample()};
  EXPECT_EQ(set.size(), 1u);
}

TEST(ValueRecord, JsonFormIsCompactInDeclarationOrder) {
  EXPECT_EQ(toJsonText(Inner{-3, "q\"t"}), R"({"a":-3,"b":"q\"t"})");
  EXPECT_EQ(toJsonText(sample()),
            R"({"sn":"SN-01","seq":-5,"on":true,"maybe":null,)"
            R"("flags":[true,false],"numbers":[7,8],"inner":{"a":3,"b":"x y"}})");
}

TEST(ValueRecord, JsonTextIsTheSerialisedJsonValue) {
  // The text is written directly; it must stay byte for byte what Boost.JSON writes for the
  // record's value, escapes and number kinds included.
  const Outer records[] = {
      sample(),
      Outer{"\"\\/\b\f\n\r\t\x01\x1f\x7f caf\xc3\xa9",
            std::numeric_limits<std::int64_t>::min(),
            false,
            std::numeric_limits<std::int32_t>::max(),
            {},
            {-1, 0},
            Inner{-7, ""}},
  };
  for (const auto &record : records) {
    SCOPED_TRACE(toString(record));
    EXPECT_EQ(toJsonText(record), boost::json::serialize(toJson(record)));
  }
  // Bytes 0x80 to 0xFF in rising order are not valid UTF-8; the two writers must still treat them
  // alike.
  std::string everyByte;
  for (int c = 0; c < 256; ++c) {
    everyByte.push_back(static_cast<char>(c));
  }
  const Inner allBytes{0, everyByte};
  EXPECT_EQ(toJsonText(allBytes), boost::json::serialize(toJson(allBytes)));
  // Clean text is tested eight bytes at a time: one byte to escape must be seen at any offset.
  for (const char special : {'\0', '\x1f', '"', '\\', '\n'}) {
    // 21 bytes make two full groups of eight and a rest of five, so the special byte visits each
    // offset of a group and of the shorter tail.
    for (std::size_t at = 0; at < 21; ++at) {
      std::string text(21, 'A');
      text[at] = special;
      const Inner record{1, text};
      SCOPED_TRACE(at);
      EXPECT_EQ(toJsonText(record), boost::json::serialize(toJson(record)));
    }
  }
}

TEST(ValueRecord, FieldThatWritesItselfIsAskedForItsJsonOnly) {
  const WithDigits record{1, {42}};
  DigitsField::written = 0;
  EXPECT_EQ(toJsonText(record), R"({"a":1,"digits":"42"})");
  EXPECT_EQ(DigitsField::written, 1);
  // Everything else goes through the value the field stands for.
  EXPECT_EQ(toString(record), "WithDigits(a=1, digits=42)");
  EXPECT_EQ(record, (WithDigits{1, {42}}));
  EXPECT_NE(record, (WithDigits{1, {43}}));
  // Still 1: neither the text form nor the comparisons above may have called appendJson.
  EXPECT_EQ(DigitsField::written, 1);
}

} // namespace
} // namespace vaxo

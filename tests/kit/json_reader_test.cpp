/*
 * Checks how JsonReader takes typed values out of a JSON object, and which error it raises when
 * the value does not fit. Each scalar case puts one literal under the key "k" and reads it as five
 * types, with every outcome turned into text so that a row of the table can state them all. A
 * value of the wrong form raises invalid_argument, a well-formed number too large or too small
 * raises out_of_range, and an absent key gives no value. Further tests cover null, lists and
 * nested objects.
 */
#include "kit/json_reader.hpp"

#include <boost/json/parse.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vaxo {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

boost::json::object under(const std::string &valueText) {
  return boost::json::parse("{\"k\":" + valueText + "}").as_object();
}

// The quotes tell the string '7' from the number 7, and an empty string from a missing result.
std::string show(const std::string &v) { return "'" + v + "'"; }
template <class I> std::string show(I v) { return std::to_string(v); }
std::string show(detail::JsonWord64 v) { return std::to_string(v.bits); }

// The outcome of one read as text: the value, "none", "!arg" or "!range". Every error must name
// the key.
template <class T>
std::string outcome(const boost::json::object &object,
                    detail::JsonNull null = detail::JsonNull::Error) {
  // The two exception types are siblings under std::logic_error, so neither handler can take the
  // other's error. Any other exception leaves the function and fails the test.
  try {
    const auto v = detail::JsonReader::read<T>(object, "k", null);
    return v ? show(*v) : "none";
  } catch (const std::invalid_argument &e) {
    EXPECT_THAT(e.what(), HasSubstr("\"k\""));
    return "!arg";
  } catch (const std::out_of_range &e) {
    EXPECT_THAT(e.what(), HasSubstr("\"k\""));
    return "!range";
  }
}

// One row holds a JSON literal and the expected outcome for each target type.
struct ScalarCase {
  const char *json;
  const char *text;
  const char *int32;
  const char *int64;
  const char *uint64;
  const char *word64;
};

// Integers may arrive as JSON integers or as decimal text with an optional sign; blanks, fractions
// and exponents are refused, even where the value is whole, as in 7.0. JsonWord64 takes both the
// signed and the unsigned 64-bit range and keeps the bit pattern, so -7 becomes 2^64 - 7 =
// 18446744073709551609, where std::uint64_t reports a range error.
TEST(JsonReader, ScalarKindsAcceptOnlyTheirForms) {
  const ScalarCase cases[] = {
      {"7", "!arg", "7", "7", "7", "7"},
      {"\"7\"", "'7'", "7", "7", "7", "7"},
      {"\"+7\"", "'+7'", "7", "7", "7", "7"},
      {"\" 7\"", "' 7'", "!arg", "!arg", "!arg", "!arg"},
      {"\"7 \"", "'7 '", "!arg", "!arg", "!arg", "!arg"},
      {"\"\"", "''", "!arg", "!arg", "!arg", "!arg"},
      {"\"-\"", "'-'", "!arg", "!arg", "!arg", "!arg"},
      {"\"0x7\"", "'0x7'", "!arg", "!arg", "!arg", "!arg"},
      {"\"\\u0667\"", "'\xd9\xa7'", "!arg", "!arg", "!arg", "!arg"}, // a non-ASCII digit
      {"\"007\"", "'007'", "7", "7", "7", "7"},
      {"\"-0\"", "'-0'", "0", "0", "0", "0"},
      {"-0", "!arg", "0", "0", "0", "0"},
      {"7.0", "!arg", "!arg", "!arg", "!arg", "!arg"},
      {"1e3", "!arg", "!arg", "!arg", "!arg", "!arg"},
      {"\"7.0\"", "'7.0'", "!arg", "!arg", "!arg", "!arg"},
      {"-7", "!arg", "-7", "-7", "!range", "18446744073709551609"},
      {"\"-7\"", "'-7'", "-7", "-7", "!range", "18446744073709551609"},
      {"2147483647", "!arg", "2147483647", "2147483647", "2147483647", "2147483647"},
      {"2147483648", "!arg", "!range", "2147483648", "2147483648", "2147483648"},
      {"-2147483648", "!arg", "-2147483648", "-2147483648", "!range", "18446744071562067968"},
      {"\"-2147483649\"", "'-2147483649'", "!range", "-2147483649", "!range",
       "18446744071562067967"},
      {"9223372036854775807", "!arg", "!range", "9223372036854775807", "9223372036854775807",
       "9223372036854775807"},
      // 2^63: Boost.JSON stores it as an unsigned number.
      {"9223372036854775808", "!arg", "!range", "!range", "9223372036854775808",
       "9223372036854775808"},
      {"\"-9223372036854775808\"", "'-9223372036854775808'", "!range", "-9223372036854775808",
       "!range", "9223372036854775808"},
      {"\"-9223372036854775809\"", "'-9223372036854775809'", "!range", "!range", "!range",
       "!range"},
      {"18446744073709551615", "!arg", "!range", "!range", "18446744073709551615",
       "18446744073709551615"},
      {"\"18446744073709551616\"", "'18446744073709551616'", "!range", "!range", "!range",
       "!range"},
      // Digits are checked before range, however long the text.
      {"\"99999999999999999999x\"", "'99999999999999999999x'", "!arg", "!arg", "!arg", "!arg"},
      // Beyond the unsigned range the parser keeps only a double, so the literal is lost.
      {"18446744073709551616", "!arg", "!arg", "!arg", "!arg", "!arg"},
      {"true", "!arg", "!arg", "!arg", "!arg", "!arg"},
      {"null", "!arg", "!arg", "!arg", "!arg", "!arg"},
      {"[]", "!arg", "!arg", "!arg", "!arg", "!arg"},
      {"[7]", "!arg", "!arg", "!arg", "!arg", "!arg"},
      {"{}", "!arg", "!arg", "!arg", "!arg", "!arg"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.json);
    const auto object = under(c.json);
    EXPECT_EQ(outcome<std::string>(object), c.text);
    EXPECT_EQ(outcome<std::int32_t>(object), c.int32);
    EXPECT_EQ(outcome<std::int64_t>(object), c.int64);
    EXPECT_EQ(outcome<std::uint64_t>(object), c.uint64);
    EXPECT_EQ(outcome<detail::JsonWord64>(object), c.word64);
  }
}

TEST(JsonReader, AbsentKeyAndNullPolicy) {
  const auto object = under("null");
  // Absence is no error even under the default policy, which concerns only a null that is present.
  EXPECT_EQ(outcome<std::int32_t>(boost::json::object{}), "none");
  EXPECT_EQ(outcome<std::int32_t>(object), "!arg");
  EXPECT_EQ(outcome<std::int32_t>(object, detail::JsonNull::NoValue), "none");
  EXPECT_EQ(outcome<std::string>(object, detail::JsonNull::NoValue), "none");
  // Keys match exactly.
  EXPECT_EQ(outcome<std::int32_t>(boost::json::parse(R"({"K":1," k":2})").as_object()), "none");
  // Allowing null for the key never allows it inside the list.
  EXPECT_THROW(detail::JsonReader::read<std::vector<std::int32_t>>(under("[1,null]"), "k",
                                                                   detail::JsonNull::NoValue),
               std::invalid_argument);
  // An allowed null gives no list at all, which differs from the empty list that [] gives.
  EXPECT_EQ(detail::JsonReader::read<std::vector<std::int32_t>>(under("null"), "k",
                                                                detail::JsonNull::NoValue),
            std::nullopt);
}

TEST(JsonReader, ListsReadEveryElementStrictly) {
  EXPECT_EQ(detail::JsonReader::read<std::vector<std::int32_t>>(under(R"([1,"-2",3])"), "k"),
            (std::vector<std::int32_t>{1, -2, 3}));
  EXPECT_EQ(detail::JsonReader::read<std::vector<std::int32_t>>(under("[]"), "k"),
            std::vector<std::int32_t>{});
  EXPECT_EQ(detail::JsonReader::read<std::vector<std::string>>(under(R"(["a",""])"), "k"),
            (std::vector<std::string>{"a", ""}));
  // The element type may itself be a list, and empty inner lists keep their place.
  EXPECT_EQ((detail::JsonReader::read<std::vector<std::vector<std::int64_t>>>(
                under("[[1,2],[],[3]]"), "k")),
            (std::vector<std::vector<std::int64_t>>{{1, 2}, {}, {3}}));

  // The where text is the path the message must contain, with zero-based indexes from the outer
  // list inwards: in [[1],[2,"x"]] the bad element is [1][1]. The closing colon matters, since it
  // makes the match fail if the message names a deeper or shallower place. In [[1],3] the path
  // stops at [1], because 3 is not a list.
  struct Bad {
    const char *json;
    bool nested;
    const char *where;
    bool range;
  };
  const Bad bad[] = {
      {"7", false, "JSON key \"k\":", false},
      {"{}", false, "JSON key \"k\":", false},
      {"[1,2.5]", false, "JSON key \"k\"[1]:", false},
      {"[1,2147483648]", false, "JSON key \"k\"[1]:", true},
      {R"([[1],[2,"x"]])", true, "JSON key \"k\"[1][1]:", false},
      {"[[1],3]", true, "JSON key \"k\"[1]:", false},
  };
  for (const auto &b : bad) {
    SCOPED_TRACE(b.json);
    const auto object = under(b.json);
    // ThrowsMessage calls the object it is given, so the read is wrapped in a lambda instead of
    // running here.
    const auto read = [&] {
      if (b.nested) {
        (void)detail::JsonReader::read<std::vector<std::vector<std::int32_t>>>(object, "k");
      } else {
        (void)detail::JsonReader::read<std::vector<std::int32_t>>(object, "k");
      }
    };
    if (b.range) {
      EXPECT_THAT(read, ThrowsMessage<std::out_of_range>(HasSubstr(b.where)));
    } else {
      EXPECT_THAT(read, ThrowsMessage<std::invalid_argument>(HasSubstr(b.where)));
    }
  }
}

TEST(JsonReader, ObjectUnderKey) {
  const auto message = boost::json::parse(R"({"o":{"a":1},"n":null,"x":[]})").as_object();
  const auto *inner = detail::JsonReader::object(message, "o");
  ASSERT_NE(inner, nullptr);
  // The result points into message itself and is not a copy, so it is valid only while message
  // lives and is unchanged.
  EXPECT_EQ(inner, &message.at("o").as_object());
  EXPECT_EQ(detail::JsonReader::object(message, "missing"), nullptr);
  // A permitted null looks the same to the caller as a missing key.
  EXPECT_EQ(detail::JsonReader::object(message, "n", detail::JsonNull::NoValue), nullptr);
  EXPECT_THROW((void)detail::JsonReader::object(message, "n"), std::invalid_argument);
  EXPECT_THROW((void)detail::JsonReader::object(message, "x"), std::invalid_argument);
}

} // namespace
} // namespace vaxo

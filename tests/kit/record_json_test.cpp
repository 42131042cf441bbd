/*
 * Checks that records declared with VAXO_VALUE_RECORD go to JSON and back unchanged, and that
 * reading refuses bad input with a telling error. Shape covers the field kinds, including a nested
 * record, and sample() is the starting point that shapeWith() alters for the error cases. read()
 * turns text into a Shape through Boost.JSON's value_to, so exceptions from either step reach the
 * tests.
 */
#include <vaxo/kit/record_json.hpp>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vaxo {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

struct Point {
  std::int32_t x = 0;
  std::string label;
  VAXO_VALUE_RECORD(Point, x, label)
};

struct Shape {
  std::int64_t id = 0;
  bool closed = false;
  std::optional<std::int32_t> colour;
  std::vector<std::int32_t> weights;
  std::uint64_t word = 0;
  Point origin;
  VAXO_VALUE_RECORD(Shape, id, closed, colour, weights, word, origin)
};

// All 64 bits of word are set, a value no signed 64-bit integer can hold, so a detour through
// int64 would show up.
Shape sample() { return Shape{-9, true, std::nullopt, {1, -2}, ~std::uint64_t{0}, Point{3, "p"}}; }

Shape read(std::string_view text) { return boost::json::value_to<Shape>(boost::json::parse(text)); }

TEST(RecordJson, ValueFormRoundTripsThroughTheTextForm) {
  for (const Shape &shape : {sample(), Shape{}, Shape{1, false, 7, {}, 0, Point{-1, "\"q\\\n"}}}) {
    SCOPED_TRACE(toString(shape));
    EXPECT_EQ(boost::json::serialize(toJson(shape)), toJsonText(shape));
    EXPECT_EQ(read(toJsonText(shape)), shape);
  }
}

TEST(RecordJson, ReadingIgnoresUnknownKeysAndAcceptsDecimalText) {
  // Boost.JSON's own conversion of a described struct refuses the extra key and the text "7".
  EXPECT_EQ(
      boost::json::value_to<Point>(boost::json::parse(R"({"extra":[1],"label":"a","x":"7"})")),
      (Point{7, "a"}));
  // The keys are out of order on purpose. A leading plus is accepted ("+12" reads as 12), integers
  // may be text inside a list too, and null leaves the optional unset.
  const Shape shape =
      read(R"({"origin":{"label":"","x":0,"more":null},"word":"18446744073709551615","id":"+12",)"
           R"("weights":["3",4],"colour":null,"closed":false,"z":1})");
  EXPECT_EQ(shape, (Shape{12, false, std::nullopt, {3, 4}, ~std::uint64_t{0}, Point{}}));
}

// A whole Shape with one member replaced, added or dropped.
std::string shapeWith(std::string_view key, std::string_view value) {
  boost::json::object shape = toJson(sample()).as_object();
  // Empty text means "drop the key". Anything else must be valid JSON, so a string value needs its
  // own quotes and a null is spelled out.
  if (value.empty()) {
    shape.erase(key);
  } else {
    shape[key] = boost::json::parse(value);
  }
  return boost::json::serialize(shape);
}

TEST(RecordJson, ReadingRefusesWhatTheStrictReaderRefuses) {
  struct Case {
    const char *what;
    std::string json;
    const char *message;
    bool outOfRange = false;
  };
  // A fault inside origin is reported under the nested record's name, Point. 2147483648 is one
  // more than a 32-bit signed integer holds, and -1 is a proper integer that an unsigned word
  // cannot take, so both count as range errors, not wrong kinds.
  const Case cases[] = {
      {"missing key", shapeWith("word", ""), R"(Shape: missing key "word")"},
      {"missing nested key", shapeWith("origin", R"({"x":1})"), R"(Point: missing key "label")"},
      {"exponent", shapeWith("id", "1e2"), R"("id")"},
      {"fraction", shapeWith("id", "2.0"), R"("id")"},
      {"text that is no integer", shapeWith("id", R"("7 ")"), R"("id")"},
      {"number as Boolean", shapeWith("closed", "1"), R"("closed")"},
      {"null outside an optional", shapeWith("id", "null"), R"("id")"},
      {"bad list element", shapeWith("weights", R"([1,"x"])"), R"("weights"[1])"},
      {"record not an object", shapeWith("origin", "[]"), R"("origin")"},
      {"outside 32 bits", shapeWith("colour", "2147483648"), R"("colour")", true},
      {"negative word", shapeWith("word", "-1"), R"("word")", true},
      {"not an object", "[1]", "Shape is not a JSON object"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.outOfRange) {
      EXPECT_THAT([&] { read(c.json); }, ThrowsMessage<std::out_of_range>(HasSubstr(c.message)));
    } else {
      EXPECT_THAT([&] { read(c.json); },
                  ThrowsMessage<std::invalid_argument>(HasSubstr(c.message)));
    }
  }
}

} // namespace
} // namespace vaxo

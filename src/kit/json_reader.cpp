/*
 * Turns parsed Boost.JSON values into C++ values of an exact type and, on a mismatch, raises an
 * exception that names the place in the message. Text enters through parseObject, whose object the
 * key lookups and the decodeJson overloads then read. The integer overloads first reduce the value
 * to sign and magnitude and then apply the range of their own target. A value of the wrong kind
 * gives std::invalid_argument, an integer that does not fit gives std::out_of_range, and neither
 * message repeats the value. Views, references and pointers handed out point into the JSON value,
 * which must outlive them.
 */
#include "kit/json_reader.hpp"

#include <boost/json/parser.hpp>
#include <boost/system/system_error.hpp>

#include <charconv>
#include <limits>
#include <stdexcept>

namespace vaxo::detail {
namespace {

// Recurses to the root first, so the key comes before the indexes, outermost first: element 0 of
// element 2 under "ids" gives JSON key "ids"[2][0]. Only the root's key and the other nodes'
// indexes are read.
void appendPath(std::string &out, const JsonPath &path) {
  if (path.parent == nullptr) {
    out += "JSON key \"";
    out += path.key;
    out += '"';
    return;
  }
  appendPath(out, *path.parent);
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, path.index).ptr;
  out += '[';
  out.append(digits, end);
  out += ']';
}

std::string_view kindName(const boost::json::value &value) {
  switch (value.kind()) {
  case boost::json::kind::null:
    return "null";
  case boost::json::kind::bool_:
    return "a boolean";
  case boost::json::kind::int64:
  case boost::json::kind::uint64:
    return "an integer";
  case boost::json::kind::double_:
    return "a non-integer number";
  case boost::json::kind::string:
    return "a string";
  case boost::json::kind::array:
    return "an array";
  case boost::json::kind::object:
    return "an object";
  }
  // Reached only by a kind outside the enumeration, since the switch has a case for each one.
  return "an unknown value";
}

[[noreturn]] void throwWrongKind(const JsonPath &path, std::string_view expected,
                                 std::string_view found) {
  std::string message;
  appendPath(message, path);
  message += ": expected ";
  message += expected;
  message += ", found ";
  message += found;
  throw std::invalid_argument(message);
}

[[noreturn]] void throwOutOfRange(const JsonPath &path, std::string_view expected) {
  std::string message;
  appendPath(message, path);
  message += ": value out of range for ";
  message += expected;
  throw std::out_of_range(message);
}

// An integer as sign and magnitude, so every target range is checked the same way whether the
// value came as a number of either integer kind or as decimal text.
struct SignedMagnitude {
  bool negative = false;
  // Once overflow is set, this holds just the digits read before it, so overflow must be tested
  // first.
  std::uint64_t magnitude = 0;
  bool overflow = false; // the text's magnitude does not fit 64 bits
};

// Accepts one optional sign and then at least one digit; empty text, a lone sign, spaces, a point
// or an exponent give no value. Leading zeros are harmless, and "-0" comes back as negative with
// magnitude 0, which the callers must allow for.
std::optional<SignedMagnitude> parseDecimal(std::string_view text) {
  SignedMagnitude out;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    out.negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) {
    return std::nullopt;
  }
  constexpr auto max = std::numeric_limits<std::uint64_t>::max();
  // Every character is checked even after an overflow, so bad digits win over range.
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, because the product itself could wrap. With magnitude
    // 1844674407370955161, digit 5 gives exactly the 64-bit maximum and passes; for digit 6 the
    // quotient drops to 1844674407370955160 and overflow is set.
    if (!out.overflow && out.magnitude > (max - digit) / 10) {
      out.overflow = true;
    }
    if (!out.overflow) {
      out.magnitude = out.magnitude * 10 + digit;
    }
  }
  return out;
}

// Integers are taken from either integer kind or from decimal text, so 42 and "+42" read alike. A
// double is refused even when its value is whole, such as 1.0.
SignedMagnitude integerOf(const boost::json::value &value, const JsonPath &path,
                          std::string_view expected) {
  if (const auto *i = value.if_int64()) {
    const bool negative = *i < 0;
    const auto bits = static_cast<std::uint64_t>(*i);
    // Negated as unsigned, since negating the lowest int64 as signed would overflow; -2^63
    // correctly gives magnitude 2^63.
    return {negative, negative ? std::uint64_t{0} - bits : bits};
  }
  if (const auto *u = value.if_uint64()) {
    return {false, *u};
  }
  if (const auto *s = value.if_string()) {
    const auto parsed = parseDecimal(std::string_view(s->data(), s->size()));
    if (!parsed) {
      throwWrongKind(path, expected, "a string that is not a decimal integer");
    }
    return *parsed;
  }
  throwWrongKind(path, expected, kindName(value));
}

template <class T>
T signedInRange(const SignedMagnitude &n, const JsonPath &path, std::string_view expected) {
  constexpr auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  // The negative side reaches one further: for 32 bits, 2147483648 is refused but -2147483648 is
  // accepted.
  const auto limit = n.negative ? maxPositive + 1 : maxPositive;
  if (n.overflow || n.magnitude > limit) {
    throwOutOfRange(path, expected);
  }
  // Zero must leave here even with a minus sign, as magnitude - 1 below would wrap around.
  if (!n.negative || n.magnitude == 0) {
    return static_cast<T>(n.magnitude);
  }
  // magnitude - 1 fits T, so the negation never overflows.
  return static_cast<T>(-static_cast<std::int64_t>(n.magnitude - 1) - 1);
}

constexpr std::string_view kText = "a string";
constexpr std::string_view kBool = "a boolean";
constexpr std::string_view kInt32 = "a 32-bit integer";
constexpr std::string_view kInt64 = "a 64-bit integer";
constexpr std::string_view kUint64 = "an unsigned 64-bit integer";
constexpr std::string_view kWord64 = "a 64-bit word";

} // namespace

// The view borrows the characters of the JSON string, without a copy; the std::string overload is
// the one whose result may outlive the value.
std::string_view decodeJson(const boost::json::value &value, const JsonPath &path,
                            std::type_identity<std::string_view>) {
  const auto *s = value.if_string();
  if (s == nullptr) {
    throwWrongKind(path, kText, kindName(value));
  }
  return std::string_view(s->data(), s->size());
}

std::string decodeJson(const boost::json::value &value, const JsonPath &path,
                       std::type_identity<std::string>) {
  return std::string(decodeJson(value, path, std::type_identity<std::string_view>{}));
}

bool decodeJson(const boost::json::value &value, const JsonPath &path, std::type_identity<bool>) {
  const auto *b = value.if_bool();
  if (b == nullptr) {
    throwWrongKind(path, kBool, kindName(value));
  }
  return *b;
}

std::int32_t decodeJson(const boost::json::value &value, const JsonPath &path,
                        std::type_identity<std::int32_t>) {
  return signedInRange<std::int32_t>(integerOf(value, path, kInt32), path, kInt32);
}

std::int64_t decodeJson(const boost::json::value &value, const JsonPath &path,
                        std::type_identity<std::int64_t>) {
  return signedInRange<std::int64_t>(integerOf(value, path, kInt64), path, kInt64);
}

std::uint64_t decodeJson(const boost::json::value &value, const JsonPath &path,
                         std::type_identity<std::uint64_t>) {
  const auto n = integerOf(value, path, kUint64);
  // "-0" is zero, not a negative number.
  if (n.overflow || (n.negative && n.magnitude != 0)) {
    throwOutOfRange(path, kUint64);
  }
  return n.magnitude;
}

// Takes both the signed and the unsigned 64-bit range, -2^63 to 2^64 - 1, and keeps the bit
// pattern. Thus -1 and 18446744073709551615 give the same word, where the int64 overload refuses
// the second and the uint64 overload the first.
JsonWord64 decodeJson(const boost::json::value &value, const JsonPath &path,
                      std::type_identity<JsonWord64>) {
  const auto n = integerOf(value, path, kWord64);
  constexpr auto minMagnitude = std::uint64_t{1} << 63;
  if (n.overflow || (n.negative && n.magnitude > minMagnitude)) {
    throwOutOfRange(path, kWord64);
  }
  return {n.negative ? std::uint64_t{0} - n.magnitude : n.magnitude};
}

const boost::json::array &decodeJsonArray(const boost::json::value &value, const JsonPath &path) {
  const auto *array = value.if_array();
  if (array == nullptr) {
    throwWrongKind(path, "an array", kindName(value));
  }
  return *array;
}

const boost::json::object &decodeJsonObject(const boost::json::value &value, const JsonPath &path) {
  const auto *object = value.if_object();
  if (object == nullptr) {
    throwWrongKind(path, "an object", kindName(value));
  }
  return *object;
}

// An absent key gives nullptr rather than an exception. A JSON null does so only under
// JsonNull::NoValue; otherwise it goes on to decodeJsonArray and is refused as "found null".
const boost::json::array *JsonReader::array(const boost::json::object &object, std::string_view key,
                                            JsonNull null) {
  const auto *value = object.if_contains(key);
  if (value == nullptr || (null == JsonNull::NoValue && value->is_null())) {
    return nullptr;
  }
  return &decodeJsonArray(*value, JsonPath{key});
}

const boost::json::object *JsonReader::object(const boost::json::object &object,
                                              std::string_view key, JsonNull null) {
  const auto *value = object.if_contains(key);
  if (value == nullptr || (null == JsonNull::NoValue && value->is_null())) {
    return nullptr;
  }
  return &decodeJsonObject(*value, JsonPath{key});
}

boost::json::object JsonReader::parseObject(std::string_view text, std::string_view what,
                                            boost::json::storage_ptr storage,
                                            boost::json::storage_ptr temporary) {
  // The parser's stack of values under construction comes from `temporary` beyond this buffer,
  // so that a caller that counts what a text costs counts that too.
  unsigned char buffer[4096];
  boost::json::parser parser(std::move(temporary), {}, buffer);
  // Sets where the parsed value itself is allocated, apart from the parser's working memory, and
  // so must come before write.
  parser.reset(std::move(storage));
  boost::json::error_code ec;
  // Expects one complete document: text that breaks off early, or goes on after the value, sets ec
  // as a syntax error does.
  parser.write(text.data(), text.size(), ec);
  if (ec) {
    throw boost::system::system_error(ec);
  }
  boost::json::value parsed = parser.release();
  // Valid JSON such as [] or 3 parses without error and is refused only here, with `what` naming
  // the text in the message.
  if (!parsed.is_object()) {
    throw std::invalid_argument(std::string(what) + " is not a JSON object");
  }
  // Moving keeps the storage, so a caller's stack buffer still serves.
  return std::move(parsed.get_object());
}

} // namespace vaxo::detail

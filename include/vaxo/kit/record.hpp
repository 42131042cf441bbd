#pragma once

// The one mechanism behind every value record of the library (the envelopes, the command
// records and the few result records that compare by value).
//
// A value record is an aggregate struct that lists its fields once, in declaration order, with
// VAXO_VALUE_RECORD(Name, field, ...) inside its body. From that list alone this header gives
// it field-by-field `==`, the hash that combines the fields' hashes with the multiplier 31 (as
// a `std::hash` specialisation), the text form "Name(f1=v1, f2=v2)" and the compact JSON form
// with the fields in declaration order. The record is described to Boost.JSON as well, so an
// app reads the JSON form back with `boost::json::value_to<R>(value)`, which requires every
// member and raises for a missing one.

#include <vaxo/kit/enumeration.hpp>

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>
#include <boost/json/value_from.hpp>
#include <boost/mp11/algorithm.hpp>

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Inside the record's body, after its fields. Every field of the record must be listed. The
// operators are hidden friends, so they are found for a record in any namespace and for
// nothing else. The description comes first: the operators' bodies need its deduced return
// types, and bodies inside a class are read in declaration order.
#define VAXO_VALUE_RECORD(Name, ...)                                                               \
  BOOST_DESCRIBE_CLASS(Name, (), (__VA_ARGS__), (), ())                                            \
  static constexpr std::string_view recordName = #Name;                                            \
  friend bool operator==(const Name &a, const Name &b) { return ::vaxo::recordEquals(a, b); }      \
  friend std::ostream &operator<<(std::ostream &os, const Name &r) {                               \
    return os << ::vaxo::toString(r);                                                              \
  }

namespace vaxo {

// A field type without value semantics of its own (a parameter word, which the library compares
// by identity everywhere else) takes part in a record through the value it holds: specialise
// RecordFieldValue<T> with `static V get(const T &)`, and the record compares, hashes and writes
// that value in the field's place. The specialisation must be visible wherever the record is.
template <class T> struct RecordFieldValue;

template <class T>
concept HasRecordFieldValue = requires(const T &value) {
  RecordFieldValue<T>::get(value);
};

template <class R>
concept ValueRecord =
    std::is_class_v<R> && boost::describe::has_describe_members<R>::value && requires {
  { R::recordName } -> std::convertible_to<std::string_view>;
};

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T> inline constexpr bool alwaysFalse = false;

template <class R>
using RecordFields = boost::describe::describe_members<R, boost::describe::mod_public>;

template <class T> std::size_t valueHash(const T &value) noexcept;

template <ValueRecord R> std::size_t recordHash(const R &record) noexcept {
  std::size_t h = 0;
  boost::mp11::mp_for_each<RecordFields<R>>(
      [&](auto field) { h = h * 31u + valueHash(record.*field.pointer); });
  return h;
}

// A missing value hashes as 0 and a list as the 31-combination of its elements started at 1,
// so nested values follow the same rule as the record's own fields.
template <class T> std::size_t valueHash(const T &value) noexcept {
  if constexpr (HasRecordFieldValue<T>) {
    return valueHash(RecordFieldValue<T>::get(value));
  } else if constexpr (ValueRecord<T>) {
    return recordHash(value);
  } else if constexpr (IsOptional<T>::value) {
    return value ? valueHash(*value) : 0u;
  } else if constexpr (IsVector<T>::value) {
    std::size_t h = 1;
    for (const auto &element : value) {
      h = h * 31u + valueHash(static_cast<typename T::value_type>(element));
    }
    return h;
  } else {
    return std::hash<T>{}(value);
  }
}

template <class T> bool fieldEquals(const T &a, const T &b) {
  if constexpr (HasRecordFieldValue<T>) {
    return RecordFieldValue<T>::get(a) == RecordFieldValue<T>::get(b);
  } else {
    return a == b;
  }
}

} // namespace detail

template <ValueRecord R> bool recordEquals(const R &a, const R &b) {
  bool equal = true;
  boost::mp11::mp_for_each<detail::RecordFields<R>>([&](auto field) {
    equal = equal && detail::fieldEquals(a.*field.pointer, b.*field.pointer);
  });
  return equal;
}

// One JSON object with every field, in declaration order.
template <ValueRecord R> boost::json::value toJson(const R &record) {
  return boost::json::value_from(record);
}

namespace detail {

// Whether any byte is a control character, a quote or a backslash. Most texts (serials, Base64)
// have none, so eight bytes are tested at a time with the usual word tricks: a byte below 0x20,
// or a byte equal to '"' or '\\' after an XOR, sets its high bit in `hit`.
inline bool needsJsonEscape(std::string_view text) noexcept {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t highs = 0x8080808080808080u;
  std::uint64_t hit = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + i, sizeof x);
    const std::uint64_t quote = x ^ (ones * '"');
    const std::uint64_t backslash = x ^ (ones * '\\');
    hit |= ((x - ones * 0x20) & ~x) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash);
  }
  bool special = (hit & highs) != 0;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    special = special || c < 0x20 || c == '"' || c == '\\';
  }
  return special;
}

// A JSON string with the escapes Boost.JSON's writer uses: the two-character forms for the
// quote, the backslash and \b \f \n \r \t, \u00xx in lower case for the other control
// characters, every other byte as it is.
inline void appendJsonString(std::string &out, std::string_view text) {
  out.push_back('"');
  if (!needsJsonEscape(text)) {
    out.append(text);
    out.push_back('"');
    return;
  }
  std::size_t clean = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') {
      continue;
    }
    out.append(text.substr(clean, i - clean));
    clean = i + 1;
    out.push_back('\\');
    switch (c) {
    case '"':
    case '\\':
      out.push_back(static_cast<char>(c));
      break;
    case '\b':
      out.push_back('b');
      break;
    case '\f':
      out.push_back('f');
      break;
    case '\n':
      out.push_back('n');
      break;
    case '\r':
      out.push_back('r');
      break;
    case '\t':
      out.push_back('t');
      break;
    default: {
      constexpr char hex[] = "0123456789abcdef";
      const char escape[] = {'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
      out.append(escape, sizeof escape);
    }
    }
  }
  out.append(text.substr(clean));
  out.push_back('"');
}

// The two written forms of a record share one writer. Text form: "Name(f=v, ...)", texts as
// they are, lists as "[a, b]", an enumeration entry by its name. JSON form: the compact JSON of
// the record's toJson value, byte for byte, written without building the value first.
enum class RecordForm { Text, Json };

template <RecordForm Form, class T> void appendValue(std::string &out, const T &value) {
  constexpr bool json = Form == RecordForm::Json;
  constexpr std::string_view separator = json ? "," : ", ";
  if constexpr (HasRecordFieldValue<T>) {
    appendValue<Form>(out, RecordFieldValue<T>::get(value));
  } else if constexpr (ValueRecord<T>) {
    if constexpr (json) {
      out.push_back('{');
    } else {
      out.append(T::recordName).push_back('(');
    }
    bool first = true;
    boost::mp11::mp_for_each<RecordFields<T>>([&](auto field) {
      if (!first) {
        out.append(separator);
      }
      first = false;
      if constexpr (json) {
        // Field names are identifiers: nothing to escape.
        out.append("\"").append(field.name).append("\":");
      } else {
        out.append(field.name).push_back('=');
      }
      appendValue<Form>(out, value.*field.pointer);
    });
    out.push_back(json ? '}' : ')');
  } else if constexpr (std::is_convertible_v<const T &, std::string_view>) {
    if constexpr (json) {
      appendJsonString(out, value);
    } else {
      out.append(std::string_view(value));
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    out.append(value ? "true" : "false");
  } else if constexpr (VaxoEnum<T> && !json) {
    out.append(name(value));
  } else if constexpr (std::is_integral_v<T>) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
  } else if constexpr (IsOptional<T>::value) {
    if (value) {
      appendValue<Form>(out, *value);
    } else {
      out.append("null");
    }
  } else if constexpr (IsVector<T>::value) {
    out.push_back('[');
    bool first = true;
    for (const auto &element : value) {
      if (!first) {
        out.append(separator);
      }
      first = false;
      appendValue<Form>(out, static_cast<typename T::value_type>(element));
    }
    out.push_back(']');
  } else {
    static_assert(alwaysFalse<T>, "no written form for this field type");
  }
}

} // namespace detail

// "Name(f1=v1, f2=v2)".
template <ValueRecord R> std::string toString(const R &record) {
  std::string out;
  detail::appendValue<detail::RecordForm::Text>(out, record);
  return out;
}

// The compact JSON text of toJson. Written directly: envelopes are written once per message.
template <ValueRecord R> std::string toJsonText(const R &record) {
  std::string out;
  out.reserve(256);
  detail::appendValue<detail::RecordForm::Json>(out, record);
  return out;
}

} // namespace vaxo

namespace std {
template <vaxo::ValueRecord R> struct hash<R> {
  std::size_t operator()(const R &record) const noexcept {
    return vaxo::detail::recordHash(record);
  }
};
} // namespace std

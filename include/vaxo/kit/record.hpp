#pragma once

// The one mechanism behind every value record of the library (the envelopes, the command
// records and the few result records that compare by value).
//
// A value record is an aggregate struct that lists its fields once, in declaration order, with
// VAXO_VALUE_RECORD(Name, field, ...) inside its body. From that list alone this header gives
// it field-by-field `==`, the hash that combines the fields' hashes with the multiplier 31 (as
// a `std::hash` specialisation), the text form "Name(f1=v1, f2=v2)" and the compact JSON text
// with the fields in declaration order (toJsonText). The list must name every field, in
// declaration order: anything else does not compile, so no field can silently drop out of
// the comparison or the written forms.
//
// The Boost.JSON value form lives in <vaxo/kit/record_json.hpp>: toJson(record), and reading a
// record back with boost::json::value_to<R>(value) under the library's strict rules. This header
// does not pull in Boost.JSON, so a file that only compares or writes records stays cheap.

#include <vaxo/kit/enumeration.hpp>

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/json/fwd.hpp>
#include <boost/mp11/algorithm.hpp>
#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/variadic/to_seq.hpp>

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Inside the record's body, after its fields. The operators are hidden friends, so they are
// found for a record in any namespace and for nothing else. The description comes first: the
// operators' bodies need its deduced return types, and bodies inside a class are read in
// declaration order.
//
// The operators and the list check are [[maybe_unused]]: a record in an unnamed namespace that
// its file never compares or writes leaves them unused, which is no fault of the record's.
//
// The last friend only checks the list. Binding one name per listed field compiles only when the
// list has as many names as the record has fields; the fields' offsets, strictly increasing in
// list order, rule out another order and a field listed twice.
//
// tag_invoke is what boost::json::value_to<R> finds; it is a template so that its body, which
// needs <vaxo/kit/record_json.hpp>, is only compiled where a record is really read.
#define VAXO_VALUE_RECORD(Name, ...)                                                               \
  BOOST_DESCRIBE_CLASS(Name, (), (__VA_ARGS__), (), ())                                            \
  static constexpr std::string_view recordName = #Name;                                            \
  [[maybe_unused]] friend bool operator==(const Name &a, const Name &b) {                          \
    return ::vaxo::recordEquals(a, b);                                                             \
  }                                                                                                \
  [[maybe_unused]] friend std::ostream &operator<<(std::ostream &os, const Name &r) {              \
    return ::vaxo::detail::writeText(os, ::vaxo::toString(r));                                     \
  }                                                                                                \
  template <class Value>                                                                           \
  requires std::is_same_v<Value, ::boost::json::value>                                             \
  friend Name tag_invoke(const ::boost::json::value_to_tag<Name> &, const Value &value) {          \
    return ::vaxo::detail::RecordJson<Value>::template read<Name>(value); /* record_json.hpp */    \
  }                                                                                                \
  [[maybe_unused]] friend void vaxoRecordListsEveryField(const Name &vaxoRecord_) {                \
    [[maybe_unused]] const auto &[__VA_ARGS__] = vaxoRecord_;                                      \
    VAXO_RECORD_DETAIL_OFFSETOF_BEGIN                                                              \
    static_assert(::vaxo::detail::strictlyIncreasing({BOOST_PP_SEQ_FOR_EACH(                       \
                      VAXO_RECORD_DETAIL_OFFSET, Name, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__))}),   \
                  "VAXO_VALUE_RECORD must list every field once, in declaration order");           \
    VAXO_RECORD_DETAIL_OFFSETOF_END                                                                \
  }

#define VAXO_RECORD_DETAIL_OFFSET(r, Name, field) offsetof(Name, field),

// A record of standard-layout fields needs no pragma; one holding another type still has
// well-defined offsets (aggregates have no virtual bases), which GCC and Clang compute.
#if defined(__GNUC__) || defined(__clang__)
#define VAXO_RECORD_DETAIL_OFFSETOF_BEGIN                                                          \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define VAXO_RECORD_DETAIL_OFFSETOF_END _Pragma("GCC diagnostic pop")
#else
#define VAXO_RECORD_DETAIL_OFFSETOF_BEGIN
#define VAXO_RECORD_DETAIL_OFFSETOF_END
#endif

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

// Such a field may also write its JSON form straight into the output, where making the value
// first would cost a copy (the Base64 text of some bytes, say): `void appendJson(std::string &)
// const`, appending exactly the JSON text of the value RecordFieldValue gives.
template <class T>
concept WritesRecordJson = HasRecordFieldValue<T> && requires(const T &value, std::string &out) {
  value.appendJson(out);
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

consteval bool strictlyIncreasing(std::initializer_list<std::size_t> offsets) {
  const std::size_t *previous = nullptr;
  for (const std::size_t &offset : offsets) {
    if (previous != nullptr && !(*previous < offset)) {
      return false;
    }
    previous = &offset;
  }
  return true;
}

// Defined in <vaxo/kit/record_json.hpp>; a record read without it fails to compile here.
template <class Value> struct RecordJson;

std::ostream &writeText(std::ostream &os, std::string_view text);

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

namespace detail {

// A JSON string with the escapes Boost.JSON's writer uses: the two-character forms for the
// quote, the backslash and \b \f \n \r \t, \u00xx in lower case for the other control
// characters, every other byte as it is.
void appendJsonString(std::string &out, std::string_view text);

void appendDecimal(std::string &out, std::int64_t value);
void appendDecimal(std::string &out, std::uint64_t value);

// `,"name":` for the field a Boost.Describe descriptor names. Field names are identifiers:
// nothing to escape.
template <class D> struct JsonMemberStart {
  static constexpr std::string_view name = D::name;
  static constexpr std::array<char, name.size() + 4> text = [] {
    std::array<char, name.size() + 4> out{};
    out[0] = ',';
    out[1] = '"';
    std::copy(name.begin(), name.end(), out.begin() + 2);
    out[name.size() + 2] = '"';
    out[name.size() + 3] = ':';
    return out;
  }();
};

// The two written forms of a record share one writer. Text form: "Name(f=v, ...)", texts as
// they are, lists as "[a, b]", an enumeration entry by its name. JSON form: the compact JSON of
// the record's Boost.JSON value, byte for byte, written without building the value first.
enum class RecordForm { Text, Json };

template <RecordForm Form, class T> void appendValue(std::string &out, const T &value) {
  constexpr bool json = Form == RecordForm::Json;
  constexpr std::string_view separator = json ? "," : ", ";
  if constexpr (json && WritesRecordJson<T>) {
    value.appendJson(out);
  } else if constexpr (HasRecordFieldValue<T>) {
    appendValue<Form>(out, RecordFieldValue<T>::get(value));
  } else if constexpr (ValueRecord<T>) {
    if constexpr (json) {
      out.push_back('{');
    } else {
      out.append(T::recordName).push_back('(');
    }
    bool first = true;
    boost::mp11::mp_for_each<RecordFields<T>>([&](auto field) {
      if constexpr (json) {
        // One append per member: the separator and the quoted name, made when compiling.
        constexpr auto &member = JsonMemberStart<decltype(field)>::text;
        out.append(member.data() + (first ? 1 : 0), member.size() - (first ? 1 : 0));
        first = false;
      } else {
        if (!first) {
          out.append(separator);
        }
        first = false;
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
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    appendDecimal(out, static_cast<std::int64_t>(value));
  } else if constexpr (std::is_integral_v<T>) {
    appendDecimal(out, static_cast<std::uint64_t>(value));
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

// The compact JSON text of the record, the same bytes Boost.JSON writes for toJson(record).
// Written directly: envelopes and commands are written once per message.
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

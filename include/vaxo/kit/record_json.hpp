#pragma once

// The Boost.JSON value form of the value records of <vaxo/kit/record.hpp>.
//
// toJson(record) gives the record as a JSON object with every field in declaration order;
// boost::json::serialize of it is the text toJsonText writes. boost::json::value_to<R>(value) reads
// a record back under the library's strict rules, the ones every received message is read with:
// every field is required, keys the record does not declare are ignored, integers are JSON
// integers or decimal text within the field's range (no 1e2, no 2.0), and every failure raises
// std::invalid_argument or std::out_of_range with a message naming the key. A field that is
// optional reads JSON null as no value; it must still be present. A std::string_view field views
// the JSON string's own bytes, valid while the JSON value lives (for records read and dropped
// within one call).

#include <vaxo/kit/json_decode.hpp>
#include <vaxo/kit/record.hpp>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <boost/json/value_from.hpp>
#include <boost/json/value_to.hpp>
#include <boost/mp11/algorithm.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vaxo {

// One JSON object with every field, in declaration order.
template <ValueRecord R> boost::json::value toJson(const R &record) {
  return boost::json::value_from(record);
}

namespace detail {

template <class T> T decodeRecordValue(const boost::json::value &value, const JsonPath &path);

// Every field the record declares, from `object`; other keys are ignored.
template <ValueRecord R> R readRecord(const boost::json::object &object) {
  R record{};
  boost::mp11::mp_for_each<RecordFields<R>>([&](auto field) {
    using Field = std::remove_cvref_t<decltype(record.*field.pointer)>;
    const boost::json::value *value = object.if_contains(field.name);
    if (value == nullptr) {
      throw std::invalid_argument(std::string(R::recordName) + ": missing key \"" + field.name +
                                  "\"");
    }
    record.*field.pointer = decodeRecordValue<Field>(*value, JsonPath{field.name});
  });
  return record;
}

template <class T> T decodeRecordValue(const boost::json::value &value, const JsonPath &path) {
  if constexpr (ValueRecord<T>) {
    return readRecord<T>(decodeJsonObject(value, path));
  } else if constexpr (IsOptional<T>::value) {
    if (value.is_null()) {
      return std::nullopt;
    }
    return decodeRecordValue<typename T::value_type>(value, path);
  } else if constexpr (IsVector<T>::value) {
    const boost::json::array &array = decodeJsonArray(value, path);
    T out;
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
      out.push_back(
          decodeRecordValue<typename T::value_type>(array[i], JsonPath{path.key, &path, i}));
    }
    return out;
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                       std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                       std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
    return decodeJson(value, path, std::type_identity<T>{});
  } else {
    static_assert(alwaysFalse<T>, "a record read from JSON holds text (or views of it), bool, "
                                  "std::int32_t, std::int64_t, std::uint64_t, records, optionals "
                                  "and lists");
  }
}

// What the records' tag_invoke calls.
template <class Value> struct RecordJson {
  template <ValueRecord R> static R read(const Value &value) {
    if (!value.is_object()) {
      throw std::invalid_argument(std::string(R::recordName) + " is not a JSON object");
    }
    return readRecord<R>(value.get_object());
  }
};

} // namespace detail
} // namespace vaxo

#pragma once

// The one strict typed reader of received JSON. Every decoder of the library reads through it,
// so the same input is accepted or refused the same way everywhere.
//
// The decoding rules are those of <vaxo/kit/json_decode.hpp>; in addition, an absent key is no
// value, and a JSON null is no value only when the caller passes JsonNull::NoValue, and an error
// otherwise (always inside a list).

#include <vaxo/kit/enumeration.hpp>
#include <vaxo/kit/json_decode.hpp>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace vaxo::detail {

// A 64-bit word: any number in the signed or the unsigned 64-bit range, kept as its bits, so a
// word written out as a negative signed number reads back unchanged.
struct JsonWord64 {
  std::uint64_t bits = 0;
};

// What a JSON null under a key means for one read.
enum class JsonNull { Error, NoValue };

JsonWord64 decodeJson(const boost::json::value &value, const JsonPath &path,
                      std::type_identity<JsonWord64>);

template <class T> struct IsJsonScalar : std::false_type {};
template <> struct IsJsonScalar<std::string> : std::true_type {};
template <> struct IsJsonScalar<std::string_view> : std::true_type {};
template <> struct IsJsonScalar<std::int32_t> : std::true_type {};
template <> struct IsJsonScalar<std::int64_t> : std::true_type {};
template <> struct IsJsonScalar<std::uint64_t> : std::true_type {};
template <> struct IsJsonScalar<JsonWord64> : std::true_type {};

template <class T> struct IsJsonReadable : IsJsonScalar<T> {};
template <class T> struct IsJsonReadable<std::vector<T>> : IsJsonReadable<T> {};

// Text (a std::string, or a std::string_view into the JSON value), std::int32_t, std::int64_t,
// std::uint64_t, JsonWord64, and lists (of lists) of them.
template <class T>
concept JsonReadable = IsJsonReadable<T>::value;

// An enumeration of key names, whose raw value is the key's text: the callers' keys are named
// entries, so none spells a key name as a literal, while the reader knows no area's key table.
template <class K>
concept JsonKeyName = VaxoRawEnum<K> && std::convertible_to<EnumRaw<K>, std::string_view>;

struct JsonReader {
  JsonReader() = delete;

  template <JsonReadable T>
  static std::optional<T> read(const boost::json::object &object, std::string_view key,
                               JsonNull null = JsonNull::Error) {
    const auto *value = object.if_contains(key);
    if (value == nullptr || (null == JsonNull::NoValue && value->is_null())) {
      return std::nullopt;
    }
    return decode<T>(*value, JsonPath{key});
  }

  // The same under a named key.
  template <JsonReadable T>
  static std::optional<T> read(const boost::json::object &object, JsonKeyName auto key,
                               JsonNull null = JsonNull::Error) {
    return read<T>(object, std::string_view(raw(key)), null);
  }

  // A value the caller found under `key` itself, read by the same rules (a JSON null is an
  // error); `key` names it in error messages.
  template <JsonReadable T>
  static T readValue(const boost::json::value &value, std::string_view key) {
    return decode<T>(value, JsonPath{key});
  }

  // The array under `key`, or nullptr when the key is absent (or null, where allowed). The
  // pointer refers into `object`. With readElement, a list is read one element at a time.
  static const boost::json::array *array(const boost::json::object &object, std::string_view key,
                                         JsonNull null = JsonNull::Error);

  static const boost::json::array *array(const boost::json::object &object, JsonKeyName auto key,
                                         JsonNull null = JsonNull::Error) {
    return array(object, std::string_view(raw(key)), null);
  }

  // Element `index` of the array found under `key`, read into `out` by the rules of read<T>, its
  // errors naming the element's place. A list element reuses the capacity `out` already has, so
  // the elements of a long list read one after the other into one buffer allocate once.
  template <JsonReadable T>
  static void readElement(const boost::json::array &array, std::size_t index, std::string_view key,
                          T &out) {
    const JsonPath list{key};
    decodeInto(array[index], JsonPath{key, &list, index}, out);
  }

  // The object under `key`, or nullptr when the key is absent (or null, where allowed). The
  // pointer refers into `object`.
  static const boost::json::object *object(const boost::json::object &object, std::string_view key,
                                           JsonNull null = JsonNull::Error);

  static const boost::json::object *object(const boost::json::object &object, JsonKeyName auto key,
                                           JsonNull null = JsonNull::Error) {
    return JsonReader::object(object, std::string_view(raw(key)), null);
  }

  // The values under `keys`, read in the order given, or no value as soon as one key is absent;
  // the keys after it are not examined, so their errors are not raised either.
  template <JsonReadable... T, class... Keys>
  requires(sizeof...(T) == sizeof...(Keys) &&
           (JsonKeyName<Keys> &&
            ...)) static std::optional<std::tuple<T...>> readAll(const boost::json::object &object,
                                                                 Keys... keys) {
    return readAllAt<T...>(object, std::index_sequence_for<T...>{}, keys...);
  }

  // The object a received text holds, its storage drawn from `storage`, the parser's passing
  // stack from `temporary`. Raises Boost.JSON's boost::system::system_error for text that is not
  // JSON and std::invalid_argument "<what> is not a JSON object" for any other JSON.
  static boost::json::object parseObject(std::string_view text, std::string_view what,
                                         boost::json::storage_ptr storage = {},
                                         boost::json::storage_ptr temporary = {});

private:
  template <class... T, std::size_t... I>
  static std::optional<std::tuple<T...>> readAllAt(const boost::json::object &object,
                                                   std::index_sequence<I...>,
                                                   JsonKeyName auto... keys) {
    std::tuple<std::optional<T>...> values;
    // The fold stops at the first absent key.
    if (!((std::get<I>(values) = read<T>(object, keys)).has_value() && ...)) {
      return std::nullopt;
    }
    return std::tuple<T...>{std::move(*std::get<I>(values))...};
  }

  template <class T> static T decode(const boost::json::value &value, const JsonPath &path) {
    if constexpr (IsJsonScalar<T>::value) {
      return decodeJson(value, path, std::type_identity<T>{});
    } else {
      T out;
      decodeInto(value, path, out);
      return out;
    }
  }

  template <class T>
  static void decodeInto(const boost::json::value &value, const JsonPath &path, T &out) {
    if constexpr (IsJsonScalar<T>::value) {
      out = decodeJson(value, path, std::type_identity<T>{});
    } else {
      const auto &array = decodeJsonArray(value, path);
      out.clear();
      out.reserve(array.size());
      for (std::size_t i = 0; i < array.size(); ++i) {
        out.push_back(decode<typename T::value_type>(array[i], JsonPath{path.key, &path, i}));
      }
    }
  }
};

} // namespace vaxo::detail

#pragma once

// The strict decoding of one received JSON value. The library's JSON reader and the reading of
// a value record from its JSON form (<vaxo/kit/record_json.hpp>) both go through it, so the same
// input is accepted or refused the same way everywhere. Internal to the library; an app reads
// records with boost::json::value_to.
//
// Rules:
// - text is a JSON string only, a Boolean JSON true or false only;
// - an integer is a JSON number of integer kind, or a JSON string holding ASCII [+-]?[0-9]+,
//   within the type's range; fractions, exponents, numbers the parser stored as double
//   (including integer literals beyond the unsigned 64-bit range), booleans, blanks and
//   other characters are refused;
// - a wrong kind or bad digits raise std::invalid_argument, a value outside the type's range
//   std::out_of_range; the message names the key (and the element index inside lists).

#include <boost/json/fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace vaxo::detail {

// Where a value sits, for error messages: the key, then the indices of enclosing lists.
struct JsonPath {
  std::string_view key;
  const JsonPath *parent = nullptr;
  std::size_t index = 0;
};

std::string decodeJson(const boost::json::value &value, const JsonPath &path,
                       std::type_identity<std::string>);
// The string's own bytes, valid while the JSON value lives.
std::string_view decodeJson(const boost::json::value &value, const JsonPath &path,
                            std::type_identity<std::string_view>);
bool decodeJson(const boost::json::value &value, const JsonPath &path, std::type_identity<bool>);
std::int32_t decodeJson(const boost::json::value &value, const JsonPath &path,
                        std::type_identity<std::int32_t>);
std::int64_t decodeJson(const boost::json::value &value, const JsonPath &path,
                        std::type_identity<std::int64_t>);
std::uint64_t decodeJson(const boost::json::value &value, const JsonPath &path,
                         std::type_identity<std::uint64_t>);
const boost::json::array &decodeJsonArray(const boost::json::value &value, const JsonPath &path);
const boost::json::object &decodeJsonObject(const boost::json::value &value, const JsonPath &path);

} // namespace vaxo::detail

#pragma once

// Reads a value record from a received JSON object with the strict typed reader: every field
// the record declares is required, keys it does not declare are ignored (Boost.JSON's own
// conversion of a described struct would refuse them).

#include <vaxo/kit/record.hpp>

#include "kit/json_reader.hpp"

#include <boost/json/object.hpp>
#include <boost/mp11/algorithm.hpp>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace vaxo::detail {

template <ValueRecord R> R readRecord(const boost::json::object &object) {
  R record{};
  boost::mp11::mp_for_each<RecordFields<R>>([&](auto field) {
    using Field = std::remove_cvref_t<decltype(record.*field.pointer)>;
    static_assert(JsonReadable<Field>, "a record read from JSON holds readable fields only");
    auto value = JsonReader::read<Field>(object, field.name);
    if (!value) {
      throw std::invalid_argument(std::string(R::recordName) + ": missing key \"" + field.name +
                                  "\"");
    }
    record.*field.pointer = std::move(*value);
  });
  return record;
}

} // namespace vaxo::detail

#pragma once

// What the fuzz targets over received JSON share: the input read as an object, and the rule that
// only the strict reader's two documented exceptions may leave a reader.

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace vaxo::fuzz {

// The input as a JSON object, or nothing when it does not read as one.
inline std::optional<boost::json::object> jsonObjectOf(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  boost::system::error_code ec;
  auto value = boost::json::parse(text, ec);
  if (ec || !value.is_object()) {
    return std::nullopt;
  }
  return std::move(value.get_object());
}

template <class F> void documentedErrorsOnly(F &&read) {
  try {
    read();
  } catch (const std::invalid_argument &) {
  } catch (const std::out_of_range &) {
  }
}

} // namespace vaxo::fuzz

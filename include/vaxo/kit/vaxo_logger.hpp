#pragma once

#include <concepts>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace vaxo {

template <class T>
concept LoggableObject = requires(std::ostream &os, const T &value) {
  os << value;
};

// The library's one debug logger: always on, one line per call on standard output.
// The line is ESC, the local ISO date and time, " VaxoLogger [Debug] " and the message ("null"
// for none). It is written with one call and flushed, so lines of two threads never interleave.
struct VaxoLogger {
  VaxoLogger() = delete;

  static void d(std::optional<std::string_view> message);

  // A null pointer is logged as "null".
  static void d(const char *message);

  // Any other object is logged in its stream text form.
  template <LoggableObject T>
  requires(!std::convertible_to<const T &, std::optional<std::string_view>> &&
           !std::convertible_to<const T &, const char *>) static void d(const T &message) {
    std::ostringstream os;
    os << std::boolalpha << message;
    d(std::optional<std::string_view>{os.view()});
  }

  // An empty optional is logged as "null".
  template <LoggableObject T> static void d(const std::optional<T> &message) {
    if (message) {
      d(*message);
    } else {
      d(std::optional<std::string_view>{});
    }
  }
};

} // namespace vaxo

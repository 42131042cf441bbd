#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace vaxo {

template <class T>
concept LoggableObject = requires(std::ostream &os, const T &value) {
  os << value;
};

// The library's one debug logger: always on, one line per call on standard output.
// The line is ESC, the local ISO date and time, " VaxoLogger [Debug] " and the message ("null"
// for none). It is written with one call and flushed, so lines of two threads never interleave.
// Ill-formed UTF-8 in the message is written as U+FFFD, like every text the library makes.
struct VaxoLogger {
  VaxoLogger() = delete;

  static void d(std::optional<std::string_view> message);

  // A null pointer is logged as "null".
  static void d(const char *message);

  // Numbers in the library's text forms: integers in decimal (an 8-bit integer too, which a
  // stream would write as a character), floating-point numbers in their shortest form as the
  // timing line writes them ("1.0", "8.5E-4", "1.0E7"), Booleans as "true" and "false". Any
  // other object is logged in its stream text form (an enumeration entry by its name, a record
  // in its text form).
  template <LoggableObject T>
  requires(!std::convertible_to<const T &, std::optional<std::string_view>> &&
           !std::convertible_to<const T &, const char *>) static void d(const T &message) {
    if constexpr (std::is_same_v<T, bool>) {
      d(message ? "true" : "false");
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char> && std::is_signed_v<T>) {
      logInteger(static_cast<std::int64_t>(message));
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, char>) {
      logInteger(static_cast<std::uint64_t>(message));
    } else if constexpr (std::is_same_v<T, float>) {
      logFloat(message);
    } else if constexpr (std::is_floating_point_v<T>) {
      logDouble(static_cast<double>(message));
    } else {
      std::ostringstream os;
      os << std::boolalpha << message;
      d(std::optional<std::string_view>{os.view()});
    }
  }

  // An empty optional is logged as "null".
  template <LoggableObject T> static void d(const std::optional<T> &message) {
    if (message) {
      d(*message);
    } else {
      d(std::optional<std::string_view>{});
    }
  }

private:
  static void logInteger(std::int64_t number);
  static void logInteger(std::uint64_t number);
  static void logFloat(float number);
  static void logDouble(double number);
};

} // namespace vaxo

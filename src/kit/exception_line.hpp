#pragma once

// The one line the library writes for an exception it catches and does not pass on: the
// exception's type, ": " and its message, such as
// "std::invalid_argument: JSON key \"seq\": expected a 64-bit integer, found a boolean".
// C++ has no portable stack trace; the type and message are what tell the failure apart.

#include <exception>
#include <string>

namespace vaxo::detail {

// The type is the demangled dynamic type ("std::out_of_range", "boost::system::system_error"),
// with Boost's wrapexcept<...> taken off, since the wrapped type is the one that tells.
std::string exceptionLine(const std::exception &e);

// The line for whatever the current handler caught; an exception that is no std::exception
// gives "unknown exception". Call it only inside a catch block.
std::string currentExceptionLine();

// Writes the line to standard output with one write, so lines of two threads never mix.
void printExceptionLine(const std::exception &e);
void printCurrentExceptionLine();

} // namespace vaxo::detail

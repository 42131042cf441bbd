/*
 * Builds one line of text from an exception's run-time type and its what(), and hands it to
 * LogFormat::writeLine. The variants for the current exception rethrow it to get at the object.
 */
#include "kit/exception_line.hpp"

#include "kit/log_format.hpp"

#include <string_view>
#include <typeinfo>

#if defined(__GNUC__) || defined(__clang__)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

namespace vaxo::detail {
namespace {

std::string typeName(const std::type_info &type) {
  const char *mangled = type.name();
#if defined(__GNUC__) || defined(__clang__)
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so std::free has to release it.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) {
    std::string_view name = demangled.get();
    constexpr std::string_view wrapper = "boost::wrapexcept<";
    if (name.starts_with(wrapper) && name.ends_with('>')) {
      // The extra 1 drops the closing '>'.
      name = name.substr(wrapper.size(), name.size() - wrapper.size() - 1);
    }
    return std::string(name);
  }
#endif
  return mangled;
}

} // namespace

std::string exceptionLine(const std::exception &e) {
  std::string line = typeName(typeid(e));
  line += ": ";
  line += e.what();
  return line;
}

std::string currentExceptionLine() {
  try {
    // With no exception being handled, this calls std::terminate and neither handler below is
    // reached.
    throw;
  } catch (const std::exception &e) {
    return exceptionLine(e);
  } catch (...) {
    return "unknown exception";
  }
}

void printExceptionLine(const std::exception &e) { LogFormat::writeLine(exceptionLine(e)); }

void printCurrentExceptionLine() { LogFormat::writeLine(currentExceptionLine()); }

} // namespace vaxo::detail

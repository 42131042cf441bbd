#include "kit/exception_line.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace vaxo {
namespace {

// The exceptions the library can meet on its catching paths, each with the type its line names.
struct Case {
  const char *type;
  std::function<void()> raise;
};

const Case kCases[] = {
    {"std::invalid_argument", [] { throw std::invalid_argument("m"); }},
    {"std::out_of_range", [] { throw std::out_of_range("m"); }},
    {"std::logic_error", [] { throw std::logic_error("m"); }},
    {"std::runtime_error", [] { throw std::runtime_error("m"); }},
    // Boost.JSON's parse errors arrive inside boost::wrapexcept; the line names the wrapped type.
    {"boost::system::system_error", [] { static_cast<void>(boost::json::parse("{")); }},
};

TEST(ExceptionLine, NamesTheDynamicTypeThenTheMessage) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.type);
    try {
      c.raise();
      FAIL() << "nothing raised";
    } catch (const std::exception &e) {
      const std::string expected = std::string(c.type) + ": " + e.what();
      EXPECT_EQ(detail::exceptionLine(e), expected);
      EXPECT_EQ(detail::currentExceptionLine(), expected);
    }
  }
}

TEST(ExceptionLine, SomethingThatIsNoStdException) {
  try {
    throw 42;
  } catch (...) {
    EXPECT_EQ(detail::currentExceptionLine(), "unknown exception");
  }
}

TEST(ExceptionLine, PrintsOneLine) {
  testing::internal::CaptureStdout();
  detail::printExceptionLine(std::out_of_range("seq"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "std::out_of_range: seq\n");
}

} // namespace
} // namespace vaxo

/*
 * Pins down the texts the timing helper prints: the decimal form of a double, the finished timing
 * line, and what reaches standard output. LogFormat is checked directly against exact strings. The
 * measured run is matched by a pattern, since its duration differs each time.
 */
#include <vaxo/kit/data_type_extension.hpp>
#include <vaxo/kit/measure_time_kit.hpp>
#include <vaxo/kit/utility_tool_kit.hpp>

#include "kit/log_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <type_traits>

namespace vaxo {
namespace {

static_assert(std::is_empty_v<DataTypeExtension> &&
              std::is_default_constructible_v<DataTypeExtension>);
static_assert(std::is_empty_v<UtilityToolKit> && !std::is_default_constructible_v<UtilityToolKit>);

TEST(LogFormat, ShortestDouble) {
  struct Case {
    double value;
    const char *expected;
  };
  // Values from 0.001 up to but not including 1e7 are written plainly, others with an exponent:
  // 0.000999 gives 9.99E-4, while 0.001 stays as it is.
  const Case cases[] = {
      {0.0, "0.0"},
      {12.0, "12.0"},
      {1.5, "1.5"},
      {100.0, "100.0"},
      {0.00085, "8.5E-4"},
      {0.001, "0.001"},
      {0.000999, "9.99E-4"},
      {0.0123, "0.0123"},
      {1234.5678, "1234.5678"},
      {9999999.0, "9999999.0"},
      {9999999.999, "9999999.999"},
      {1e7, "1.0E7"},
      {123456789.0, "1.23456789E8"},
      {1e-10, "1.0E-10"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1.0E21"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
      {-2.5, "-2.5"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(detail::LogFormat::shortestDouble(c.value), c.expected);
  }
}

TEST(LogFormat, TimingLine) {
  EXPECT_EQ(detail::LogFormat::timingLine("parse", 12.0), "parse 运行耗时 : 12.0ms");
  // 850.0 / 1e6 is 0.00085, so the exponent form shows up here too; the empty tag leaves its
  // separating space behind.
  EXPECT_EQ(detail::LogFormat::timingLine("", 850.0 / 1e6), " 运行耗时 : 8.5E-4ms");
}

TEST(MeasureTimeKit, RunsOnceThenWritesTheTimingLine) {
  int runs = 0;
  testing::internal::CaptureStdout();
  MeasureTimeKit::measure([&runs] { ++runs; }, "tag");
  const auto out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(runs, 1);
  // The second alternative is needed for runs shorter than 0.001 ms, which print an exponent.
  const std::regex line("tag 运行耗时 : ([0-9]+\\.[0-9]+|[1-9]\\.[0-9]+E-?[0-9]+)ms\n");
  EXPECT_TRUE(std::regex_match(out, line)) << out;
}

} // namespace
} // namespace vaxo

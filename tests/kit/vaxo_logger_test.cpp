/*
 * Checks the log line from its parts up to what VaxoLogger::d writes. LogFormat is tested with
 * fixed times under a fixed time zone, so exact strings can be expected. VaxoLogger::d stamps its
 * own time, so its captured output is matched by a pattern and just the message is compared
 * exactly.
 */
#include <vaxo/kit/vaxo_logger.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include "kit/log_format.hpp"
#include "support/time_zone_guard.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <regex>
#include <vector>

namespace vaxo {
namespace {

constexpr std::int64_t kAt22h13m00s = 1'699'999'980; // 2023-11-14T22:13:00Z

TEST(LogFormat, LocalTimeShowsSecondsAndFractionOnlyWhenNotZero) {
  // The expected texts are local times, so the zone is pinned to UTC for them to hold on any
  // machine.
  test::TimeZoneGuard zone("UTC0");
  struct Case {
    std::int64_t seconds;
    std::int32_t nanos;
    const char *expected;
  };
  // Seconds are left out only when both they and the fraction are zero: 120 ms at second 0 still
  // prints ":00.120". The fraction takes three, six or nine digits, whichever is the shortest that
  // loses nothing. Second -1 plus half a second lies before the epoch, as nanos always count
  // forwards.
  const Case cases[] = {
      {kAt22h13m00s, 0, "2023-11-14T22:13"},
      {1'699'970'400, 0, "2023-11-14T14:00"},
      {kAt22h13m00s + 5, 0, "2023-11-14T22:13:05"},
      {kAt22h13m00s + 5, 120'000'000, "2023-11-14T22:13:05.120"},
      {kAt22h13m00s, 120'000'000, "2023-11-14T22:13:00.120"},
      {kAt22h13m00s, 1'000, "2023-11-14T22:13:00.000001"},
      {kAt22h13m00s, 123'456'000, "2023-11-14T22:13:00.123456"},
      {kAt22h13m00s, 1, "2023-11-14T22:13:00.000000001"},
      {kAt22h13m00s, 999'999'999, "2023-11-14T22:13:00.999999999"},
      {-1, 500'000'000, "1969-12-31T23:59:59.500"},
      {0, 0, "1970-01-01T00:00"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(detail::LogFormat::localIsoDateTime(c.seconds, c.nanos), c.expected);
  }
}

TEST(LogFormat, LocalTimeFollowsTheZone) {
  // POSIX zone strings count offsets westwards, so -5:30 lies ahead of UTC: 22:13 becomes 03:43
  // the next day.
  test::TimeZoneGuard zone("<+0530>-5:30");
  EXPECT_EQ(detail::LogFormat::localIsoDateTime(kAt22h13m00s, 0), "2023-11-15T03:43");
  // Summer time runs here from the last Sunday of March to the last Sunday of October, so July is
  // two hours ahead: 04:26:40 UTC prints as 06:26:40.
  test::TimeZoneGuard::set("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(detail::LogFormat::localIsoDateTime(1'690'000'000, 0), "2023-07-22T06:26:40");
}

TEST(LogFormat, LogLine) {
  test::TimeZoneGuard zone("UTC0");
  // The literal is split after the escape because "\x1b2023" would take the digits of the year
  // into the hex number.
  EXPECT_EQ(detail::LogFormat::logLine(kAt22h13m00s + 5, 120'000'000, "hello"),
            "\x1b"
            "2023-11-14T22:13:05.120 VaxoLogger [Debug] hello");
  EXPECT_EQ(detail::LogFormat::logLine(kAt22h13m00s, 0, ""),
            "\x1b"
            "2023-11-14T22:13 VaxoLogger [Debug] ");
}

std::string captured(void (*log)()) {
  testing::internal::CaptureStdout();
  log();
  return testing::internal::GetCapturedStdout();
}

TEST(VaxoLogger, WritesOneLineWithTheMessageTextForm) {
  // Group 4 is the message; the three groups before it belong to the optional seconds and
  // fraction, so adding a group shifts the index used below.
  const std::regex line("\x1b[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}"
                        "(:[0-9]{2}(\\.([0-9]{3}|[0-9]{6}|[0-9]{9}))?)? VaxoLogger \\[Debug\\] "
                        "(.*)\n");
  struct Case {
    void (*log)();
    const char *message;
  };
  const Case cases[] = {
      {[] { VaxoLogger::d("text"); }, "text"},
      {[] { VaxoLogger::d(std::string("owned")); }, "owned"},
      {[] { VaxoLogger::d(std::string_view("view")); }, "view"},
      {[] { VaxoLogger::d(nullptr); }, "null"},
      {[] { VaxoLogger::d(static_cast<const char *>(nullptr)); }, "null"},
      {[] { VaxoLogger::d(std::nullopt); }, "null"},
      {[] { VaxoLogger::d(std::optional<int>{}); }, "null"},
      {[] { VaxoLogger::d(std::optional<int>{7}); }, "7"},
      {[] { VaxoLogger::d(-42); }, "-42"},
      {[] { VaxoLogger::d(true); }, "true"},
      {[] { VaxoLogger::d(ProtocolVersion::V2); }, "V2"},
      {[] { VaxoLogger::d("数据包丢弃"); }, "数据包丢弃"},
      // Numbers in the library's own text forms, not the stream's.
      {[] { VaxoLogger::d(1.0); }, "1.0"},
      {[] { VaxoLogger::d(1e7); }, "1.0E7"},
      {[] { VaxoLogger::d(-0.00085); }, "-8.5E-4"},
      {[] { VaxoLogger::d(0.1f); }, "0.1"},
      {[] { VaxoLogger::d(std::optional<double>{12.0}); }, "12.0"},
      {[] { VaxoLogger::d(std::int8_t{65}); }, "65"},
      {[] { VaxoLogger::d(std::uint8_t{200}); }, "200"},
      {[] { VaxoLogger::d(std::numeric_limits<std::uint64_t>::max()); }, "18446744073709551615"},
      {[] { VaxoLogger::d('A'); }, "A"},
      // Ill-formed UTF-8 becomes U+FFFD, whatever form the text came in.
      {[] {
         // Split for the same reason as above: b is a hex digit and would join the escape.
         VaxoLogger::d("a\xff"
                       "b");
       },
       "a\uFFFDb"},
      {[] { VaxoLogger::d(std::string("\xe6\xbc")); }, "\uFFFD"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    const auto out = captured(c.log);
    // The match keeps iterators into out, so out must be a named string that outlives it.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out, m, line)) << out;
    EXPECT_EQ(m[4].str(), c.message);
  }
}

} // namespace
} // namespace vaxo

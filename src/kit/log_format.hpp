#pragma once

// Text of the log and timing lines, apart from the clocks, so that fixed instants and durations
// can be checked.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vaxo::detail {

struct LogFormat {
  LogFormat() = delete;

  // Local date and time of the instant, "yyyy-MM-ddTHH:mm", then ":ss" when the seconds or the
  // fraction are not zero, then "." and 3, 6 or 9 fraction digits when the fraction is not zero.
  // `nanos` is the fraction of the second, 0 to 999999999.
  static std::string localIsoDateTime(std::int64_t epochSeconds, std::int32_t nanos);

  static std::string logLine(std::int64_t epochSeconds, std::int32_t nanos,
                             std::string_view message);

  // The same line up to its message (ESC, the date and time, " VaxoLogger [Debug] "), appended
  // to `out`, for a writer that assembles its lines in a buffer it keeps.
  static void appendLogLineStart(std::string &out, std::int64_t epochSeconds, std::int32_t nanos);

  // The shortest decimal text that reads back as the same double: plain notation from 0.001 up
  // to below 10^7 ("12.0"), scientific notation outside ("8.5E-4", "1.0E7"), "0.0" for zero.
  static std::string shortestDouble(double value);
  // The same layout with the shortest digits that read back as the same float ("0.1", not the
  // digits of the float widened to a double).
  static std::string shortestFloat(float value);

  static std::string timingLine(std::string_view tag, double elapsedMillis);

  // A log message made of a fixed prefix and a text, built with one allocation.
  static std::string join(std::string_view prefix, std::string_view text);

  // How much of a received text a log line shows: enough to recognise it, while a peer cannot
  // make one line huge.
  static constexpr std::size_t kEchoBytes = 1024;

  // Received bytes as a log line shows them: `shown`, the first bytes of a text of `size` bytes
  // (at most kEchoBytes of them), as UTF-8 with ill-formed sequences as U+FFFD, then
  // " [N more bytes]" for the bytes left out. A character that the limit cuts counts as left out.
  static std::string echo(std::string_view shown, std::size_t size);
  static void appendEcho(std::string &out, std::string_view shown, std::size_t size);

  // The same for a text held whole.
  static std::string echo(std::string_view text) {
    return echo(text.substr(0, kEchoBytes), text.size());
  }

  // Appends a line feed and writes the whole line with one call, then flushes.
  static void writeLine(std::string line);

  // Writes `lines`, each ending in its line feed, with one call, then flushes.
  static void writeLines(std::string_view lines);
};

} // namespace vaxo::detail

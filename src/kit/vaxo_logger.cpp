#include <vaxo/kit/vaxo_logger.hpp>

#include "kit/log_format.hpp"
#include "kit/logger_line.hpp"
#include "kit/utf8.hpp"

#include <charconv>
#include <chrono>
#include <string>

namespace vaxo {

namespace detail {

void appendLoggerLineStart(std::string &out) {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
  // Floor division keeps the fraction non-negative for a clock set before 1970.
  std::int64_t seconds = nanos / 1'000'000'000;
  std::int64_t fraction = nanos % 1'000'000'000;
  if (fraction < 0) {
    fraction += 1'000'000'000;
    --seconds;
  }
  LogFormat::appendLogLineStart(out, seconds, static_cast<std::int32_t>(fraction));
}

} // namespace detail

void VaxoLogger::d(std::optional<std::string_view> message) {
  std::string_view text = message.value_or(std::string_view{"null"});
  std::string line;
  line.reserve(64 + text.size());
  detail::appendLoggerLineStart(line);
  // A text from outside (a received field, a device name) may hold ill-formed UTF-8; the line on
  // standard output is always valid UTF-8.
  detail::appendTextFromBytes(line, text);
  line += '\n';
  detail::LogFormat::writeLines(line);
}

void VaxoLogger::d(const char *message) {
  d(message == nullptr ? std::optional<std::string_view>{}
                       : std::optional<std::string_view>{message});
}

namespace {

template <class I> std::string decimal(I number) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

} // namespace

void VaxoLogger::logInteger(std::int64_t number) { d(decimal(number)); }

void VaxoLogger::logInteger(std::uint64_t number) { d(decimal(number)); }

void VaxoLogger::logFloat(float number) { d(detail::LogFormat::shortestFloat(number)); }

void VaxoLogger::logDouble(double number) { d(detail::LogFormat::shortestDouble(number)); }

} // namespace vaxo

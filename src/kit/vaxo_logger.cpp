#include <vaxo/kit/vaxo_logger.hpp>

#include "kit/log_format.hpp"

#include <chrono>

namespace vaxo {

void VaxoLogger::d(std::optional<std::string_view> message) {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
  // Floor division keeps the fraction non-negative for a clock set before 1970.
  std::int64_t seconds = nanos / 1'000'000'000;
  std::int64_t fraction = nanos % 1'000'000'000;
  if (fraction < 0) {
    fraction += 1'000'000'000;
    --seconds;
  }
  detail::LogFormat::writeLine(detail::LogFormat::logLine(
      seconds, static_cast<std::int32_t>(fraction), message.value_or(std::string_view{"null"})));
}

void VaxoLogger::d(const char *message) {
  d(message == nullptr ? std::optional<std::string_view>{}
                       : std::optional<std::string_view>{message});
}

} // namespace vaxo

/*
 * Runs a callable and prints how long it took by the steady clock, which changes of the system
 * time do not affect.
 */
#include <vaxo/kit/measure_time_kit.hpp>

#include "kit/log_format.hpp"

#include <chrono>

namespace vaxo {

void MeasureTimeKit::measure(const std::function<void()> &runnable, std::string_view tag) {
  const auto mark = std::chrono::steady_clock::now();
  // An exception from `runnable` passes through, and no line is written.
  runnable();
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - mark)
          .count();
  detail::LogFormat::writeLine(
      detail::LogFormat::timingLine(tag, static_cast<double>(elapsed) / 1e6));
}

} // namespace vaxo

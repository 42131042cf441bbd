#pragma once

#include <functional>
#include <string_view>

namespace vaxo {

// Times a piece of the app's own code; nothing inside the library calls it.
struct MeasureTimeKit {
  MeasureTimeKit() = delete;

  // Runs `runnable` once on the calling thread, then writes one line to standard output: the
  // tag, " 运行耗时 : ", the elapsed milliseconds in shortest decimal form, and "ms".
  static void measure(const std::function<void()> &runnable, std::string_view tag);
};

} // namespace vaxo

// Splits arbitrary bytes, cut into chunks of sizes drawn from the input itself, the way a TCP
// stream may arrive. Nothing may leave a split, and the text carried over never exceeds the cap.
#include <vaxo/parser/stick_package_handler.hpp>

#include "parser/frame_splitter.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // The first byte picks the cutting; the rest is the stream.
  std::minstd_rand cutting(data[0] + 1u);
  const std::size_t longest = 1 + data[0] % 64;
  const std::string_view stream(reinterpret_cast<const char *>(data + 1), size - 1);

  vaxo::detail::FrameSplitter splitter;
  std::vector<boost::json::object> objects;
  std::size_t from = 0;
  while (from < stream.size()) {
    const std::size_t length = cutting() % (longest + 1); // empty chunks too
    splitter.split(stream.substr(from, length), objects);
    if (splitter.carriedBytes() > vaxo::StickPackageHandler::kMaxFrameBytes) {
      std::abort();
    }
    from += length;
  }

  // The same stream in one chunk, through the public handler.
  vaxo::StickPackageHandler handler;
  static_cast<void>(handler.split(stream));
  return 0;
}

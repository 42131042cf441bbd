#pragma once

#include <boost/json/object.hpp>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace vaxo {

class StickPackageHandler;

namespace detail {
class FrameSplitter;
struct SplitFrame;
std::vector<SplitFrame> splitFrames(StickPackageHandler &, std::string_view);
} // namespace detail

// Cuts the text that one gateway connection delivers, in chunks cut anywhere, into its messages.
// A message stands as "@@@" or "$$$", a JSON object and "###"; text before the marker is ignored,
// and "@@@" anywhere in a frame is taken before "$$$". What a chunk leaves unfinished is carried
// over and joined with the next chunk, so one handler serves one stream only.
//
// Rules the gateway and callers rely on:
// - a frame at the end of a chunk whose object is already complete is returned at once; the
//   "###" that follows later adds nothing;
// - a frame that does not read as a JSON object is logged and dropped, or carried over when it is
//   the last one of the chunk; a frame without a marker is dropped, with a log line when it is
//   the last one of the chunk. A trailing "$", "$$", "@" or "@@" is kept, as it may begin the
//   marker of the next chunk;
// - "###" inside a JSON string ends the frame there;
// - ill-formed UTF-8 in a frame becomes U+FFFD before the frame is read;
// - a frame longer than kMaxFrameBytes is dropped with a log line, so a stream that never ends a
//   frame cannot grow memory without bound (what a frame under the cap holds: kMaxFrameBytes). The
//   frame is what would be carried over: its marker and the text behind it, up to its "###". Every
//   byte of it counts, blanks inside a string or inside a value not yet complete too, except blanks
//   (space, tab, line feed, carriage return) behind a complete JSON value: those count only once
//   text follows them. Text before the marker and "#" held back at the end of a chunk (they may
//   begin the "###") do not count either. So where the chunks end never changes which frames are
//   kept: an object complete at the end of a chunk is taken at once, and blanks between it and its
//   "###" could not have taken it over the cap in one chunk either. A "$$$" frame dropped this way
//   still gives way to an "@@@" behind it, whose frame counts from the "@@@"; the drop line shows
//   the piece up to the first byte over the cap.
//
// Log lines echo at most the first 1 KiB of a frame and then the count of bytes left out.
class StickPackageHandler {
public:
  // Far above any gateway message. A frame under it that is not yet complete is held between
  // splits as its JSON tree so far, with the parser's stack of values: at most 27 MiB of heap,
  // whatever its shape. A complete frame's tree takes at most 16 bytes per byte of the frame.
  static constexpr std::size_t kMaxFrameBytes = std::size_t{1} << 20;

  StickPackageHandler();
  ~StickPackageHandler();
  StickPackageHandler(const StickPackageHandler &) = delete;
  StickPackageHandler &operator=(const StickPackageHandler &) = delete;

  // Appends the chunk to the stream and returns the objects it completed, in stream order. Splits
  // from several threads run one at a time, each chunk appended whole. Bad input never raises;
  // should memory run out, the carried text is dropped and the error passed on.
  std::vector<boost::json::object> split(std::string_view revMessage);

private:
  // The receive path also needs the size of each frame.
  friend std::vector<detail::SplitFrame> detail::splitFrames(StickPackageHandler &,
                                                             std::string_view);

  std::mutex mutex_;
  std::unique_ptr<detail::FrameSplitter> splitter_;
};

} // namespace vaxo

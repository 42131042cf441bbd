#pragma once

// The state machine behind StickPackageHandler, without the lock.
//
// Every byte of the stream is looked at once: the frame that is still open is not kept as text
// but as the state of an incremental JSON parser fed with its body, so a large frame arriving in
// small chunks costs time in proportion to the chunks. Only what the rules need is kept besides:
// the first bytes of the frame for the log lines, its length, the trailing runs of marker
// characters, up to two "#" that may begin a "###", and up to three bytes of a UTF-8 sequence cut
// between chunks. The cap counts the frame from its marker to its last byte, without the held "#"
// and without blanks behind a complete JSON value: those count only once text follows them, so
// that the cap holds alike wherever the chunks end, also where a complete object is taken before
// the blanks and the "###" behind it arrive. Blanks before the value is complete count as they
// come, and before they are read: inside a string the parser keeps them.

#include "kit/local_time.hpp"
#include "kit/log_format.hpp"

#include <boost/json/error.hpp>
#include <boost/json/object.hpp>
#include <boost/json/stream_parser.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo::detail {

// The object a split completed, and the bytes of its frame as the cap counts them.
struct SplitFrame {
  boost::json::object object;
  std::size_t bytes;
};

class FrameSplitter {
public:
  static constexpr std::size_t kEchoBytes = LogFormat::kEchoBytes;
  // The largest body after which the JSON parser is reused: far above an ordinary message, and
  // small enough that what its stacks keep stays a small part of the frame cap.
  static constexpr std::size_t kReusedParserBytes = 16 * 1024;

  FrameSplitter();

  // Appends the frames that the chunk completes to `out`, in stream order.
  void split(std::string_view chunk, std::vector<SplitFrame> &out);

  // Bytes of the frame carried over to the next split as the cap counts them: never more than
  // the cap.
  std::size_t carriedBytes() const noexcept;

  // Forgets the carried text.
  void reset() noexcept;

private:
  enum class Marker { None, Wan, Lan };
  enum class Failure { None, Json, NotObject };

  void appendToFrame(std::string_view bytes);
  // The frame's bytes as the cap counts them.
  std::size_t countedBytes() const noexcept;
  // Whether the body read so far is one whole JSON value, which blanks behind it do not change.
  bool valueComplete() const noexcept;
  // `bodyStart`: the offset in the piece just behind the marker.
  void startBody(Marker marker, std::size_t bodyStart);
  void feedBody(std::string_view bytes);
  void writeBody(std::string_view text);
  void endFrame(std::vector<SplitFrame> &out);
  void endSplit(std::vector<SplitFrame> &out);
  void take(std::vector<SplitFrame> &out);
  void logOversizedFrame();
  void dropOversizedFrame();
  void logRetry();
  // `lineBefore` (if any), then the logger line `prefix` and the frame's first `size` bytes.
  void logFrame(std::string_view lineBefore, std::string_view prefix, std::size_t size);
  void clearFrame() noexcept;
  // Makes the parser ready for the next body.
  void resetParser() noexcept;
  // The text of the frame's first `size` bytes as the log lines show it, appended to `out`.
  void appendEcho(std::string &out, std::size_t size);

  std::optional<boost::json::stream_parser> parser_; // never empty; replaced by resetParser
  std::size_t fedBytes_ = 0; // body bytes written to the parser since its last reset

  // The open frame.
  std::size_t frameBytes_ = 0;     // raw bytes of the piece, up to and excluding pendingHashes_
  std::size_t frameStart_ = 0;     // where its marker begins in the piece
  std::size_t trailingBlanks_ = 0; // blanks behind a complete value at their end: not counted
  std::string echo_;               // its first kEchoBytes raw bytes
  std::size_t wanRun_ = 0;         // "$" at its end
  std::size_t lanRun_ = 0;         // "@" at its end
  std::size_t pendingHashes_ = 0;  // "#" at its end, held back: they may begin a "###"
  Marker marker_ = Marker::None;
  Failure failure_ = Failure::None;
  bool textBehindValue_ = false; // text came behind a value already found not to be an object
  boost::json::error_code error_;
  std::array<char, 4> heldUtf8_{}; // a sequence cut at the end of the last bytes fed
  std::size_t heldUtf8Size_ = 0;
  // The frame outgrew the cap and is dropped up to its "###", or, behind "$$$", up to an "@@@".
  bool skipping_ = false;

  // Buffers of the log lines, kept between lines.
  std::string lines_;
  std::string shown_;
  // One reading of the time zone for all lines of a split, taken at its first line (a split
  // without lines takes none) and given up when the split ends.
  std::optional<LocalTime::ZoneReading> zone_;
};

} // namespace vaxo::detail

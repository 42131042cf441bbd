#include "parser/frame_splitter.hpp"

#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/protocol/protocol_comm.hpp>

#include "kit/exception_line.hpp"
#include "kit/log_format.hpp"
#include "kit/logger_line.hpp"
#include "kit/utf8.hpp"

#include <boost/system/system_error.hpp>

#include <algorithm>
#include <stdexcept>

namespace vaxo::detail {
namespace {

constexpr std::string_view kDropLine = "RecPackageHandler : 无效包，丢弃 : ";
constexpr std::string_view kRetryLine = "RecPackageHandler : 无效包，等待下一包处理 : ";

constexpr std::string_view kLan = raw(ProtocolComm::LanPrefix);
constexpr std::string_view kWan = raw(ProtocolComm::WanPrefix);
constexpr std::string_view kSuffix = raw(ProtocolComm::Suffix);

// The scan keeps runs of one character instead of text, which holds because every marker is
// three times the same character.
constexpr bool isTripled(std::string_view marker) {
  return marker.size() == 3 && marker[0] == marker[1] && marker[1] == marker[2];
}
static_assert(isTripled(kLan) && isTripled(kWan) && isTripled(kSuffix));

constexpr auto npos = std::string_view::npos;

// What JSON reads as white space between tokens.
constexpr std::string_view kBlanks = " \t\n\r";

// Where `marker` first ends in the text made of `run` marker characters followed by `bytes`: the
// offset in `bytes` just behind it, or npos.
std::size_t markerEnd(std::string_view bytes, std::string_view marker, std::size_t run) {
  const std::size_t missing = marker.size() - run;
  if (run > 0 && bytes.substr(0, missing) == marker.substr(0, missing)) {
    return missing;
  }
  const auto at = bytes.find(marker);
  return at == npos ? npos : at + marker.size();
}

// The run of `c` at the end of the text made of `run` times `c` followed by `bytes`, as far as a
// marker scan needs it (two at most).
std::size_t trailingRun(std::string_view bytes, char c, std::size_t run) {
  const auto last = bytes.find_last_not_of(c);
  const std::size_t length = last == npos ? run + bytes.size() : bytes.size() - last - 1;
  return std::min<std::size_t>(length, 2);
}

// The error without the place in Boost's sources where it arose, which would only clutter the
// line.
boost::system::system_error jsonError(const boost::json::error_code &ec) {
  return boost::system::system_error(boost::json::error_code(ec.value(), ec.category()));
}

// The lines of the errors that come again and again (a frame still open is logged on every split
// until it is complete), written once. Never destroyed: a background worker may still be splitting
// while the process exits.
const std::string &unfinishedLine(bool complete) {
  static const std::string &incomplete =
      *new std::string(exceptionLine(jsonError(boost::json::error::incomplete)));
  static const std::string &extraData =
      *new std::string(exceptionLine(jsonError(boost::json::error::extra_data)));
  return complete ? extraData : incomplete;
}

const std::string &notObjectLine() {
  static const std::string &line =
      *new std::string(exceptionLine(std::invalid_argument("the frame body is not a JSON object")));
  return line;
}

// Gives up the reading of the time zone that a split took, however the split ends: a reading
// belongs to the thread that took it, and the next split may run on another.
class ZoneReadingEnd {
public:
  explicit ZoneReadingEnd(std::optional<LocalTime::ZoneReading> &zone) noexcept : zone_(zone) {}
  ZoneReadingEnd(const ZoneReadingEnd &) = delete;
  ZoneReadingEnd &operator=(const ZoneReadingEnd &) = delete;
  ~ZoneReadingEnd() { zone_.reset(); }

private:
  std::optional<LocalTime::ZoneReading> &zone_;
};

} // namespace

FrameSplitter::FrameSplitter() : parser_(std::in_place) { echo_.reserve(kEchoBytes); }

void FrameSplitter::split(std::string_view chunk, std::vector<SplitFrame> &out) {
  // A frame left open writes a line on every split, and a chunk of short invalid frames a line
  // for each: without one reading for them all, every line would read the zone again.
  const ZoneReadingEnd zoneEnd(zone_);
  std::size_t pos = 0;
  if (pendingHashes_ > 0) {
    // The "#" held back at the end of the last chunk either begin a "###" with the first bytes
    // of this one, or are text of the frame after all.
    const std::size_t missing = kSuffix.size() - pendingHashes_;
    std::size_t leading = 0;
    while (leading < missing && leading < chunk.size() && chunk[leading] == kSuffix[0]) {
      ++leading;
    }
    if (leading == missing) {
      pendingHashes_ = 0;
      endFrame(out);
    } else if (leading == chunk.size()) {
      pendingHashes_ += leading;
      endSplit(out);
      return;
    } else {
      const std::size_t hashes = pendingHashes_ + leading;
      pendingHashes_ = 0;
      appendToFrame(kSuffix.substr(0, hashes));
    }
    pos = leading;
  }
  for (auto cut = chunk.find(kSuffix, pos); cut != npos; cut = chunk.find(kSuffix, pos)) {
    appendToFrame(chunk.substr(pos, cut - pos));
    endFrame(out);
    pos = cut + kSuffix.size();
  }
  // The rest holds no "###", so the run of "#" at its end is never longer than the scan keeps.
  const auto rest = chunk.substr(pos);
  const std::size_t hashes = trailingRun(rest, kSuffix[0], 0);
  appendToFrame(rest.substr(0, rest.size() - hashes));
  pendingHashes_ = hashes;
  endSplit(out);
}

std::size_t FrameSplitter::carriedBytes() const noexcept { return skipping_ ? 0 : countedBytes(); }

std::size_t FrameSplitter::countedBytes() const noexcept {
  // The marker is no blank, so the blanks at the end all lie behind it.
  return frameBytes_ - trailingBlanks_ - frameStart_;
}

void FrameSplitter::reset() noexcept { clearFrame(); }

void FrameSplitter::appendToFrame(std::string_view bytes) {
  if (bytes.empty() || (skipping_ && marker_ == Marker::Lan)) {
    return;
  }
  // The piece is counted and echoed whole, also while its frame is skipped: an "@@@" behind a
  // dropped "$$$" frame starts a body again, and its lines show the piece from its start.
  const std::size_t before = frameBytes_;
  if (echo_.size() < kEchoBytes) {
    echo_.append(bytes.substr(0, kEchoBytes - echo_.size()));
  }
  frameBytes_ += bytes.size();

  // "@@@" anywhere in the frame wins over "$$$", even once a body behind "$$$" is being read.
  std::size_t bodyStart = npos;
  if (marker_ != Marker::Lan) {
    bodyStart = markerEnd(bytes, kLan, lanRun_);
    if (bodyStart != npos) {
      if (marker_ == Marker::None) {
        // A "$$$" before it opened a frame all the same, which the cap may have dropped.
        const std::size_t wanEnd = markerEnd(bytes.substr(0, bodyStart), kWan, wanRun_);
        if (wanEnd != npos) {
          marker_ = Marker::Wan;
          frameStart_ = before + wanEnd - kWan.size();
        }
      }
      // The "$$$" frame counts up to the end of the "@@@" that replaces it.
      if (marker_ == Marker::Wan && !skipping_ &&
          before + bodyStart - frameStart_ > StickPackageHandler::kMaxFrameBytes) {
        logOversizedFrame();
      }
      startBody(Marker::Lan, before + bodyStart);
    } else if (marker_ == Marker::None) {
      bodyStart = markerEnd(bytes, kWan, wanRun_);
      if (bodyStart != npos) {
        startBody(Marker::Wan, before + bodyStart);
      }
    }
  }
  lanRun_ = trailingRun(bytes, kLan[0], lanRun_);
  wanRun_ = trailingRun(bytes, kWan[0], wanRun_);
  if (marker_ == Marker::None || skipping_) {
    return;
  }
  // The marker is no blank, so the blanks at the end of the bytes all lie in the body.
  const std::string_view body = bodyStart == npos ? bytes : bytes.substr(bodyStart);
  const auto lastText = body.find_last_not_of(kBlanks);
  std::string_view blanks = body;
  if (lastText == npos) {
    trailingBlanks_ += blanks.size();
  } else {
    // Blanks held uncounted count now that text follows them. Checked before the text is read,
    // so a chunk far over the cap is never parsed.
    blanks = body.substr(lastText + 1);
    trailingBlanks_ = blanks.size();
    if (countedBytes() > StickPackageHandler::kMaxFrameBytes) {
      dropOversizedFrame();
      return;
    }
    if (failure_ == Failure::NotObject) {
      textBehindValue_ = true;
    }
    feedBody(body.substr(0, lastText + 1));
  }
  if (blanks.empty()) {
    return;
  }
  // Behind a complete value, blanks wait for the text behind them: should the frame end first,
  // they were no part of it. Before its end they are part of it (text inside a string, which the
  // parser keeps), and are checked before they are read. A number at the end of the text ends
  // only with the byte behind it, so one blank is read first to tell.
  if (!valueComplete()) {
    feedBody(blanks.substr(0, 1));
    blanks.remove_prefix(1);
    if (!valueComplete()) {
      // No blank was held uncounted: the value was not complete before them either.
      trailingBlanks_ = 0;
      if (countedBytes() > StickPackageHandler::kMaxFrameBytes) {
        dropOversizedFrame();
        return;
      }
    }
  }
  feedBody(blanks);
}

bool FrameSplitter::valueComplete() const noexcept {
  switch (failure_) {
  case Failure::None:
    return heldUtf8Size_ == 0 && parser_->done();
  case Failure::NotObject:
    return !textBehindValue_;
  case Failure::Json:
    break;
  }
  return false;
}

void FrameSplitter::startBody(Marker marker, std::size_t bodyStart) {
  marker_ = marker;
  frameStart_ = bodyStart - kLan.size(); // both markers are three bytes
  trailingBlanks_ = 0;
  skipping_ = false;
  failure_ = Failure::None;
  textBehindValue_ = false;
  heldUtf8Size_ = 0;
  // The objects are built in the default storage: each is then a plain value the caller may keep,
  // change or hand to another thread. (A shared arena per object measured slower here, since a
  // shared storage makes the destructor walk the whole tree anyway.)
  resetParser();
}

void FrameSplitter::feedBody(std::string_view bytes) {
  if (failure_ != Failure::None) {
    return;
  }
  // Ill-formed UTF-8 would make the reader refuse the whole frame; it becomes U+FFFD instead,
  // and a sequence cut between two chunks is joined first.
  if (heldUtf8Size_ > 0 && !bytes.empty()) {
    std::array<char, 7> joined{};
    const std::size_t taken = std::min<std::size_t>(bytes.size(), 3);
    std::copy_n(heldUtf8_.begin(), heldUtf8Size_, joined.begin());
    std::copy_n(bytes.begin(), taken, joined.begin() + static_cast<std::ptrdiff_t>(heldUtf8Size_));
    const std::string_view view(joined.data(), heldUtf8Size_ + taken);
    const Utf8Run run = nextUtf8Run(view);
    if (run.kind == Utf8Run::Kind::Truncated) {
      std::copy(view.begin(), view.end(), heldUtf8_.begin());
      heldUtf8Size_ = view.size();
      return;
    }
    writeBody(run.kind == Utf8Run::Kind::WellFormed ? view.substr(0, run.length)
                                                    : kReplacementCharacter);
    bytes.remove_prefix(run.length - heldUtf8Size_);
    heldUtf8Size_ = 0;
  }
  while (!bytes.empty()) {
    const Utf8Run run = nextUtf8Run(bytes);
    switch (run.kind) {
    case Utf8Run::Kind::WellFormed:
      writeBody(bytes.substr(0, run.length));
      break;
    case Utf8Run::Kind::IllFormed:
      writeBody(kReplacementCharacter);
      break;
    case Utf8Run::Kind::Truncated:
      std::copy_n(bytes.begin(), run.length, heldUtf8_.begin());
      heldUtf8Size_ = run.length;
      break;
    }
    bytes.remove_prefix(run.length);
  }
}

void FrameSplitter::writeBody(std::string_view text) {
  if (failure_ != Failure::None) {
    return;
  }
  fedBytes_ += text.size();
  boost::json::error_code ec;
  parser_->write(text.data(), text.size(), ec);
  if (ec) {
    failure_ = Failure::Json;
    error_ = ec;
  }
}

void FrameSplitter::endFrame(std::vector<SplitFrame> &out) {
  // A frame without a marker, and an empty one, go without a line.
  if (!skipping_ && marker_ != Marker::None) {
    if (heldUtf8Size_ > 0) {
      heldUtf8Size_ = 0;
      writeBody(kReplacementCharacter);
    }
    if (failure_ == Failure::None) {
      boost::json::error_code ec;
      parser_->finish(ec);
      if (ec) {
        failure_ = Failure::Json;
        error_ = ec;
      } else {
        take(out);
      }
    }
    if (failure_ != Failure::None) {
      logRetry();
    }
  }
  clearFrame();
}

void FrameSplitter::endSplit(std::vector<SplitFrame> &out) {
  const std::size_t size = frameBytes_ + pendingHashes_;
  if (skipping_ || size == 0) {
    return;
  }
  if (marker_ == Marker::None) {
    // A trailing "$", "$$", "@" or "@@" may be the start of the next chunk's marker.
    const std::size_t keep = pendingHashes_ > 0 ? 0 : std::max(wanRun_, lanRun_);
    const char kept = wanRun_ > 0 ? kWan[0] : kLan[0];
    if (size > keep) {
      logFrame({}, kDropLine, size - keep);
    }
    clearFrame();
    if (keep > 0) {
      echo_.assign(keep, kept);
      frameBytes_ = keep;
      (kept == kWan[0] ? wanRun_ : lanRun_) = keep;
    }
    return;
  }
  // A complete object is taken before its "###" arrives.
  if (failure_ == Failure::None && pendingHashes_ == 0 && heldUtf8Size_ == 0 && parser_->done()) {
    take(out);
    if (failure_ == Failure::None) {
      clearFrame();
      return;
    }
  }
  logRetry();
}

void FrameSplitter::take(std::vector<SplitFrame> &out) {
  boost::json::value value = parser_->release();
  if (auto *object = value.if_object()) {
    out.push_back({std::move(*object), countedBytes()});
  } else {
    failure_ = Failure::NotObject;
  }
}

void FrameSplitter::logOversizedFrame() {
  // The piece up to the byte that took its frame over the cap, wherever the chunks end.
  logFrame({}, kDropLine, frameStart_ + StickPackageHandler::kMaxFrameBytes + 1);
}

void FrameSplitter::dropOversizedFrame() {
  logOversizedFrame();
  // The marker, the counts, the echo and the held "#" stay: the piece goes on up to its "###".
  skipping_ = true;
  failure_ = Failure::None;
  textBehindValue_ = false;
  error_ = {};
  heldUtf8Size_ = 0;
  resetParser();
}

void FrameSplitter::logRetry() {
  const std::size_t size = frameBytes_ + pendingHashes_;
  switch (failure_) {
  case Failure::Json:
    logFrame(exceptionLine(jsonError(error_)), kRetryLine, size);
    break;
  case Failure::NotObject:
    logFrame(notObjectLine(), kRetryLine, size);
    break;
  case Failure::None:
    // Not wrong yet, only unfinished: a complete value followed by held-back bytes, or a value
    // still open.
    logFrame(unfinishedLine(parser_->done()), kRetryLine, size);
    break;
  }
}

void FrameSplitter::logFrame(std::string_view lineBefore, std::string_view prefix,
                             std::size_t size) {
  if (!zone_) {
    zone_.emplace();
  }
  // One write for both lines; the buffers are kept, since a frame still open is logged on every
  // split. The text shown of a frame is valid UTF-8, so it goes in without the logger's check.
  lines_.clear();
  if (!lineBefore.empty()) {
    lines_ += lineBefore;
    lines_ += '\n';
  }
  appendLoggerLineStart(lines_);
  lines_ += prefix;
  appendEcho(lines_, size);
  lines_ += '\n';
  LogFormat::writeLines(lines_);
}

void FrameSplitter::clearFrame() noexcept {
  frameBytes_ = 0;
  frameStart_ = 0;
  trailingBlanks_ = 0;
  echo_.clear();
  wanRun_ = 0;
  lanRun_ = 0;
  pendingHashes_ = 0;
  marker_ = Marker::None;
  failure_ = Failure::None;
  textBehindValue_ = false;
  error_ = {};
  heldUtf8Size_ = 0;
  skipping_ = false;
  // Releases the arena of a body left unfinished.
  resetParser();
}

void FrameSplitter::resetParser() noexcept {
  // The parser keeps the stacks it grew for the values of a body until it is destroyed: some
  // 12 bytes for every byte of a body of many small values. Those of a small body are kept, so
  // that a stream of ordinary frames reads without allocating them again; after a large one a
  // fresh parser starts, so that a connection does not hold them for good.
  if (fedBytes_ > kReusedParserBytes) {
    parser_.emplace();
  } else {
    parser_->reset();
  }
  fedBytes_ = 0;
}

void FrameSplitter::appendEcho(std::string &out, std::size_t size) {
  std::string &shown = shown_;
  shown = echo_;
  if (echo_.size() == frameBytes_) {
    shown.append(std::min(pendingHashes_, kEchoBytes - shown.size()), kSuffix[0]);
  }
  LogFormat::appendEcho(out, shown, size);
}

} // namespace vaxo::detail

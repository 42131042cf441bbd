// Splits the stream an input stands for (stream_input.hpp: runs that reach the frame cap and pass
// it, cuts where the input asks for them), followed by "###" and a good frame. Nothing may leave
// a split, and:
// - the text carried over never exceeds the cap, nor does a frame that comes out;
// - the chunks give the same objects as the whole stream in one chunk, each with the same size of
//   its frame. One rule makes the objects depend on the cut: a frame whose object is complete at
//   the end of a chunk is taken at once, so what follows it up to its "###" is not read with it.
//   A cut right behind a "}" (and blanks) is therefore left out, unless only blanks and "###"
//   follow it;
// - the whole stream gives the objects and frame sizes of the splitting rules written the plain
//   way: cut at every "###", read each piece from behind its first "@@@", or else its first
//   "$$$", and drop a frame whose text from its marker is longer than the cap: up to the end of
//   its JSON value when only blanks follow that, else up to its last byte, so that blanks inside
//   a string or an unfinished value count (a stream with a frame within a few bytes of the cap is
//   left to the other checks, which do not depend on where the cap is counted from);
// - the good frame comes out last.
#include <vaxo/parser/stick_package_handler.hpp>

#include "kit/utf8.hpp"
#include "parser/frame_splitter.hpp"
#include "parser/split_frames.hpp"
#include "stream_input.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool isJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether a chunk may end at `cut` without changing the objects. A long run of blanks is not
// looked through: it only leaves out a cut.
bool cutKeepsObjects(std::string_view stream, std::size_t cut) {
  constexpr std::size_t kLook = 64;
  std::size_t at = cut;
  for (; at > 0 && isJsonBlank(stream[at - 1]); --at) {
    if (cut - at >= kLook) {
      return false;
    }
  }
  if (at == 0 || stream[at - 1] != '}') {
    return true;
  }
  std::size_t next = cut;
  for (; next < stream.size() && isJsonBlank(stream[next]); ++next) {
    if (next - cut >= kLook) {
      return false;
    }
  }
  return stream.substr(next, 3) == "###";
}

// The frames of the whole stream by the plain rules, or none when a frame is too near the cap.
std::optional<std::vector<vaxo::detail::SplitFrame>> plainFrames(std::string_view stream) {
  constexpr std::size_t kNear = 16;
  constexpr std::size_t kCap = vaxo::StickPackageHandler::kMaxFrameBytes;
  std::vector<vaxo::detail::SplitFrame> frames;
  for (std::size_t from = 0; from <= stream.size();) {
    const std::size_t suffix = std::min(stream.find("###", from), stream.size());
    const std::string_view piece = stream.substr(from, suffix - from);
    from = suffix + 3;
    auto marker = piece.find("@@@");
    if (marker == std::string_view::npos) {
      marker = piece.find("$$$");
    }
    if (marker == std::string_view::npos) {
      continue;
    }
    std::size_t textBytes = piece.size() - marker;
    while (isJsonBlank(piece[marker + textBytes - 1])) {
      --textBytes; // the marker is no blank
    }
    boost::system::error_code ec;
    auto value = boost::json::parse(
        vaxo::detail::textFromBytes(piece.substr(marker + 3, textBytes - 3)), ec);
    // Blanks behind a complete value are no part of its frame; any others are.
    const std::size_t frameBytes = ec ? piece.size() - marker : textBytes;
    if (frameBytes + kNear > kCap && frameBytes < kCap + kNear) {
      return std::nullopt;
    }
    if (frameBytes > kCap) {
      continue;
    }
    if (!ec && value.is_object()) {
      frames.push_back({std::move(value.as_object()), frameBytes});
    }
  }
  return frames;
}

bool sameFrames(const vaxo::detail::SplitFrame &a, const vaxo::detail::SplitFrame &b) {
  return a.object == b.object && a.bytes == b.bytes;
}

[[noreturn]] void differ(const char *what, const std::vector<vaxo::detail::SplitFrame> &cut,
                         const std::vector<vaxo::detail::SplitFrame> &whole) {
  std::fprintf(stderr, "%s: %zu frames against %zu\n", what, cut.size(), whole.size());
  for (std::size_t i = 0; i < cut.size() || i < whole.size(); ++i) {
    if (i >= cut.size() || i >= whole.size() || !sameFrames(cut[i], whole[i])) {
      const auto shown = [](const std::vector<vaxo::detail::SplitFrame> &frames, std::size_t at) {
        return at < frames.size() ? std::to_string(frames[at].bytes) + " bytes, " +
                                        boost::json::serialize(frames[at].object).substr(0, 200)
                                  : std::string("(none)");
      };
      std::fprintf(stderr, "first difference at %zu: %s against %s\n", i, shown(cut, i).c_str(),
                   shown(whole, i).c_str());
      break;
    }
  }
  std::abort();
}

bool sameFrames(const std::vector<vaxo::detail::SplitFrame> &a,
                const std::vector<vaxo::detail::SplitFrame> &b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const auto &x, const auto &y) { return sameFrames(x, y); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view input(reinterpret_cast<const char *>(data), size);
  auto stream = vaxo::fuzz::decodeStream(input.substr(1));
  const std::string tail = R"({"tail":true})";
  stream.text += "###$$$" + tail + "###";
  const std::string_view text = stream.text;

  vaxo::detail::FrameSplitter splitter;
  std::vector<vaxo::detail::SplitFrame> frames;
  std::size_t from = 0;
  for (const std::size_t end : vaxo::fuzz::chunkEnds(data[0], stream)) {
    if (end < text.size() && !cutKeepsObjects(text, end)) {
      continue; // this chunk goes on into the next
    }
    splitter.split(text.substr(from, end - from), frames);
    if (splitter.carriedBytes() > vaxo::StickPackageHandler::kMaxFrameBytes) {
      std::fprintf(stderr, "%zu bytes carried over\n", splitter.carriedBytes());
      std::abort();
    }
    from = end;
  }

  // The same stream in one chunk, through the handler.
  vaxo::StickPackageHandler handler;
  const auto whole = vaxo::detail::splitFrames(handler, text);
  if (!sameFrames(frames, whole)) {
    differ("the stream cut into chunks, and whole", frames, whole);
  }
  for (const auto &frame : whole) {
    if (frame.bytes > vaxo::StickPackageHandler::kMaxFrameBytes) {
      std::fprintf(stderr, "a frame of %zu bytes came out\n", frame.bytes);
      std::abort();
    }
  }
  if (const auto plain = plainFrames(text); plain && !sameFrames(whole, *plain)) {
    differ("the stream whole, and by the plain rules", whole, *plain);
  }
  if (whole.empty() || whole.back().object != boost::json::parse(tail).as_object()) {
    std::fprintf(stderr, "the good frame after \"###\" is not the last of %zu frames\n",
                 whole.size());
    std::abort();
  }
  return 0;
}

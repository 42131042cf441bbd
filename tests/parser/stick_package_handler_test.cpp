#include <vaxo/parser/stick_package_handler.hpp>

#include "kit/exception_line.hpp"
#include "kit/log_format.hpp"
#include "kit/utf8.hpp"
#include "parser/frame_splitter.hpp"
#include "parser/split_frames.hpp"
#include "support/captured_lines.hpp"
#include "support/time_zone_guard.hpp"

#include <boost/json/error.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vaxo {
namespace {

// The texts say "invalid packet, waiting for the next packet" and "invalid packet, dropped". A
// retry line does not prove that the piece was carried over: one already closed by ### logs the
// same line and is then discarded.
const std::string kRetry = "RecPackageHandler : 无效包，等待下一包处理 : ";
const std::string kDrop = "RecPackageHandler : 无效包，丢弃 : ";

// Builds the expected line with the same helpers and error codes, so the tests do not repeat the
// wording of Boost's messages.
std::string jsonErrorLine(boost::json::error e) {
  return detail::exceptionLine(boost::system::system_error(boost::json::make_error_code(e)));
}
const std::string kIncomplete = jsonErrorLine(boost::json::error::incomplete);
const std::string kExtraData = jsonErrorLine(boost::json::error::extra_data);
// Expected when the body is valid JSON of another kind, such as [1] or 5. The parser reports no
// error then, so this line has its own text.
const std::string kNotObject = "std::invalid_argument: the frame body is not a JSON object";

std::string retry(const std::string &piece) { return kRetry + piece; }
std::string drop(const std::string &piece) { return kDrop + piece; }

// The objects of one split as their JSON texts, joined by blanks.
std::string texts(const std::vector<boost::json::object> &objects) {
  // A split without objects gives an empty string, which is how the cases below write "nothing
  // returned". A serialized object has at least its braces, so an empty string here means that no
  // object has been added yet.
  std::string out;
  for (const auto &object : objects) {
    out += out.empty() ? "" : " ";
    out += boost::json::serialize(object);
  }
  return out;
}

std::string texts(const std::vector<detail::SplitFrame> &frames) {
  std::vector<boost::json::object> objects;
  for (const auto &frame : frames) {
    objects.push_back(frame.object);
  }
  return texts(objects);
}

// chunks and objects must have the same length, since every chunk is one split() call and adds one
// entry, empty or not.
struct SplitCase {
  const char *name;
  std::vector<std::string> chunks;
  std::vector<std::string> objects; // per split
  std::vector<std::string> lines;   // of all splits, in order
};

// Filled at program start in order of definition, so the strings and helpers it uses must stay
// above it in this file. The rules to keep in mind: a complete object is returned even before its
// ###, @@@ is preferred to $$$ wherever it stands in the piece, and text without a marker is
// logged only behind the last ###.
const SplitCase kCases[] = {
    {"empty chunk", {""}, {""}, {}},
    {"two frames in one chunk", {R"($$${"a":1}###$$${"b":2}###)"}, {R"({"a":1} {"b":2})"}, {}},
    {"frame cut inside its text",
     {R"($$${"a":)", "1}###"},
     {"", R"({"a":1})"},
     {kIncomplete, retry(R"($$${"a":)")}},
    {"complete object before its ###", {R"($$${"a":1})", "###"}, {R"({"a":1})", ""}, {}},
    {"chunk ends with a whole marker",
     {"$$$", R"({"a":1}###)"},
     {"", R"({"a":1})"},
     {kIncomplete, retry("$$$")}},
    {"chunk ends inside a marker", {R"({"x":0}###$$)", R"(${"a":1}###)"}, {"", R"({"a":1})"}, {}},
    {"text before a cut marker is dropped, the marker part kept",
     {"noise@@", R"(@{"a":1}###)"},
     {"", R"({"a":1})"},
     {drop("noise")}},
    {"a kept $ that never becomes a marker", {"$", "x"}, {"", ""}, {drop("$x")}},
    // The echoed line break ends the captured line early.
    {"line break after the last ###", {"$$${}###\n"}, {"{}"}, {drop(""), ""}},
    {"text before a marker is ignored", {"\r\nnoise$$${}###"}, {"{}"}, {}},
    {"@@@ inside the text of a $$$ frame wins",
     {R"($$${"a":"@@@"}###)"},
     {""},
     {kIncomplete, retry(R"($$${"a":"@@@"})")}},
    {"@@@ behind $$$ starts the body", {"x$$$@@@{}###"}, {"{}"}, {}},
    {"@@@ in a later chunk starts the body again",
     {R"($$${"a":1)", R"(@@@{"b":2}###)"},
     {"", R"({"b":2})"},
     {kIncomplete, retry(R"($$${"a":1)")}},
    {"### inside a string cuts the message",
     {R"($$${"a":"x###y"}###)"},
     {""},
     {kIncomplete, retry(R"($$${"a":"x)")}},
    {"array body", {"$$$[1]###"}, {""}, {kNotObject, retry("$$$[1]")}},
    {"number body", {"$$$5###"}, {""}, {kNotObject, retry("$$$5")}},
    {"array body at the end of a chunk is carried over",
     {"$$$[1]", "###"},
     {"", ""},
     {kNotObject, retry("$$$[1]"), kNotObject, retry("$$$[1]")}},
    {"an earlier piece that fails is logged and dropped",
     {"$$${###$$${}###"},
     {"{}"},
     {kIncomplete, retry("$$${")}},
    {"held-back # that are text after all",
     {R"($$${"a":"#)", R"(#"}###)"},
     {"", R"({"a":"##"})"},
     {kIncomplete, retry(R"($$${"a":"#)")}},
    {"held-back # that begin a ###",
     {R"($$${"a":"##)", R"(#x"}###)"},
     {"", ""},
     {kIncomplete, retry(R"($$${"a":"##)"), kIncomplete, retry(R"($$${"a":")")}},
    {"complete object followed by ## at the end of a chunk",
     {"$$${}##", "#"},
     {"", "{}"},
     {kExtraData, retry("$$${}##")}},
    {"ill-formed UTF-8 becomes U+FFFD",
     {"$$${\"a\":\"\xFF\"}###"},
     {"{\"a\":\"\xEF\xBF\xBD\"}"},
     {}},
    {"UTF-8 sequence cut between chunks",
     {"$$${\"a\":\"\xE2\x82", "\xAC\"}###"},
     {"", "{\"a\":\"\xE2\x82\xAC\"}"},
     {kIncomplete, retry("$$${\"a\":\"\xEF\xBF\xBD")}},
    {"log lines show ill-formed bytes as U+FFFD", {"\xFF"}, {""}, {drop("\xEF\xBF\xBD")}},
};

TEST(StickPackageHandler, SplitsAsTheRulesSay) {
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    // One handler serves all chunks of a case, so carried text reaches the next chunk but not the
    // next case.
    StickPackageHandler handler;
    std::vector<std::string> objects;
    testing::internal::CaptureStdout();
    for (const auto &chunk : c.chunks) {
      objects.push_back(texts(handler.split(chunk)));
    }
    // Reading the captured text also ends the capture, so a failure message of the checks reaches
    // the real output.
    EXPECT_EQ(test::capturedLines(testing::internal::GetCapturedStdout()), c.lines);
    EXPECT_EQ(objects, c.objects);
  }
}

TEST(StickPackageHandler, SplitFramesGiveTheBytesTheCapCounts) {
  // From the marker that starts the body to the end of the JSON text, as raw bytes.
  struct Case {
    const char *name;
    std::vector<std::string> chunks;
    std::vector<std::pair<std::string, std::size_t>> frames; // of all splits, in order
  };
  const Case cases[] = {
      {"text before the marker, blanks before the ###",
       {"noise\r\n$$${\"a\":1} \r\n\t###"},
       {{R"({"a":1})", 10}}},
      {"blanks inside the object count, two frames in one chunk",
       {R"($$${ "a" : 1 }###@@@{"bb":22}###)"},
       {{R"({"a":1})", 14}, {R"({"bb":22})", 12}}},
      {"@@@ inside a $$$ frame counts from the @@@",
       {R"(x$$${"y":@@@{"a":1}###)"},
       {{R"({"a":1})", 10}}},
      {"frame cut across chunks, taken before its ###",
       {"$$", R"(${"a":)", "12}  ", "###"},
       {{R"({"a":12})", 11}}},
      {"held-back # that are text", {R"($$${"a":"#)", R"(#"}#)", "##"}, {{R"({"a":"##"})", 13}}},
      {"ill-formed UTF-8 counts as received",
       {"$$${\"a\":\"\xFF\"}###"},
       {{"{\"a\":\"\xEF\xBF\xBD\"}", 12}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    StickPackageHandler handler;
    std::vector<std::pair<std::string, std::size_t>> frames;
    testing::internal::CaptureStdout();
    for (const auto &chunk : c.chunks) {
      for (const auto &frame : detail::splitFrames(handler, chunk)) {
        frames.emplace_back(boost::json::serialize(frame.object), frame.bytes);
      }
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(frames, c.frames);
  }
}

// Takes the place of standard output while it lives, keeping what is written, and moves the time
// zone at the first write, as an app changing its zone while lines are written would.
class ZoneMovingOutput {
public:
  explicit ZoneMovingOutput(const char *zone) : zone_(zone) {
    cookie_io_functions_t io{};
    io.write = [](void *self, const char *data, std::size_t size) -> ssize_t {
      auto &out = *static_cast<ZoneMovingOutput *>(self);
      out.written_.append(data, size);
      setenv("TZ", out.zone_, 1);
      return static_cast<ssize_t>(size);
    };
    stream_ = fopencookie(this, "w", io);
    saved_ = stdout;
    stdout = stream_;
  }
  ~ZoneMovingOutput() {
    stdout = saved_;
    std::fclose(stream_);
  }
  ZoneMovingOutput(const ZoneMovingOutput &) = delete;
  ZoneMovingOutput &operator=(const ZoneMovingOutput &) = delete;

  // The local time of day of each logger line, in minutes.
  std::vector<int> lineMinutes() const {
    std::vector<int> minutes;
    // ESC, then "yyyy-MM-ddTHH:mm".
    for (auto at = written_.find('\x1b'); at != std::string::npos;
         at = written_.find('\x1b', at + 1)) {
      minutes.push_back(std::stoi(written_.substr(at + 12, 2)) * 60 +
                        std::stoi(written_.substr(at + 15, 2)));
    }
    return minutes;
  }

private:
  const char *zone_;
  std::string written_;
  std::FILE *stream_ = nullptr;
  std::FILE *saved_ = nullptr;
};

TEST(StickPackageHandler, OneSplitReadsTheTimeZoneOnce) {
  // A chunk of many bad frames writes a line for each: one reading of the zone serves them all,
  // and the next split reads it again.
  const test::TimeZoneGuard zone("UTC0");
  StickPackageHandler handler;
  std::vector<int> minutes;
  {
    ZoneMovingOutput out("<+0530>-5:30");
    handler.split("$$$[1]###$$$[2]###$$$[3]###");
    handler.split("$$$[4]###");
    minutes = out.lineMinutes();
  }
  ASSERT_EQ(minutes.size(), 4u);
  // Minutes from the first line's time of day, allowing for the clock going on by one.
  const auto after = [&](int m) { return ((m - minutes[0]) % 1440 + 1440) % 1440; };
  EXPECT_LE(after(minutes[1]), 1);
  EXPECT_LE(after(minutes[2]), 1);
  EXPECT_GE(after(minutes[3]), 330);
  EXPECT_LE(after(minutes[3]), 331);
}

// Frames with both markers, noise before a marker, marker and suffix characters inside the
// text, multi-byte characters, blanks behind an object and a trailing line break.
const std::string kStream = "$$$"
                            R"({"sn":"A1","seq":1,"note":"a$$b@@c##d"})"
                            "###"
                            "noise@@@"
                            "{\"sn\":\"A1\",\"seq\":2,\"name\":\"K\xC3\xBC"
                            "che \xE2\x82\xAC \xF0\x9F\x92\xA1\"} "
                            "###"
                            "\r\n$$$"
                            R"({"sn":"A1","seq":3,"mom_son":{"rlyStatus":"5"}})"
                            "###\n";

// The three bodies of kStream without the blank behind the second one. The $$, @@ and ## in the
// first note are only two characters long and therefore neither start nor end a frame.
std::vector<boost::json::object> expectedObjects() {
  return {boost::json::parse(R"({"sn":"A1","seq":1,"note":"a$$b@@c##d"})").as_object(),
          boost::json::parse("{\"sn\":\"A1\",\"seq\":2,\"name\":\"K\xC3\xBC"
                             "che \xE2\x82\xAC \xF0\x9F\x92\xA1\"}")
              .as_object(),
          boost::json::parse(R"({"sn":"A1","seq":3,"mom_son":{"rlyStatus":"5"}})").as_object()};
}

std::vector<boost::json::object> splitInChunks(std::string_view stream,
                                               const std::vector<std::size_t> &cuts) {
  StickPackageHandler handler;
  std::vector<boost::json::object> all;
  std::size_t from = 0;
  for (const auto cut : cuts) {
    for (auto &object : handler.split(stream.substr(from, cut - from))) {
      all.push_back(std::move(object));
    }
    from = cut;
  }
  for (auto &object : handler.split(stream.substr(from))) {
    all.push_back(std::move(object));
  }
  return all;
}

std::vector<boost::json::object> splitAt(const std::vector<std::size_t> &cuts) {
  return splitInChunks(kStream, cuts);
}

constexpr std::size_t kCap = StickPackageHandler::kMaxFrameBytes;

// A frame of `bytes` bytes from its marker to its object's end (the "###" not included).
std::string frameOf(std::size_t bytes, char marker = '$') {
  return std::string(3, marker) + R"({"a":")" + std::string(bytes - 11, 'x') + R"("})";
}

// A stream of frames at, around and past the cap, the objects it holds, and plans of where to cut
// it: right around each frame's cap, in and around its "###" (0, 1 or 2 "#" held back), inside its
// markers. Plan p cuts every part at that part's p-th place; the last plan cuts at all of them.
struct CapStream {
  std::string bytes;
  std::vector<boost::json::object> objects;
  std::vector<std::vector<std::size_t>> plans;
};

CapStream capStream() {
  CapStream stream;
  std::vector<std::vector<std::size_t>> places; // per part
  const auto add = [&](std::string part, std::vector<std::string> objects,
                       std::vector<std::size_t> at) {
    for (auto &offset : at) {
      offset += stream.bytes.size();
    }
    places.push_back(std::move(at));
    stream.bytes += part;
    for (const auto &object : objects) {
      stream.objects.push_back(boost::json::parse(object).as_object());
    }
  };
  const std::string small = R"($$${"b":1}###)";
  for (std::size_t n = kCap - 2; n <= kCap + 2; ++n) {
    const std::string frame = frameOf(n);
    std::vector<std::string> objects = {R"({"b":1})"};
    if (n <= kCap) {
      objects.insert(objects.begin(), frame.substr(3));
    }
    add(frame + "###" + small, objects,
        {n, n + 1, n + 2, n + 3, kCap, kCap + 1, kCap + 2, 1, 2, n + 4, kCap - 1});
  }
  // Blanks between an object and its "###" are no part of its JSON text: the object is kept
  // when it ends within the cap, also when the blanks take the piece past it.
  const std::string gaps[] = {" ", "\r\n", " \t\r\n  "};
  for (std::size_t n = kCap - 2; n <= kCap + 2; ++n) {
    const std::string &gap = gaps[n % std::size(gaps)];
    const std::string frame = frameOf(n);
    std::vector<std::string> objects = {R"({"b":1})"};
    if (n <= kCap) {
      objects.insert(objects.begin(), frame.substr(3));
    }
    const std::size_t end = n + gap.size();
    add(frame + gap + "###" + small, objects,
        {n, n + 1, end, end + 1, end + 2, kCap, kCap + 1, kCap + 2, 1, end + 3});
  }
  // Blanks inside the JSON text count once text follows them.
  add(R"($$${"a":)" + std::string(kCap, ' ') + R"(1}###)" + small, {R"({"b":1})"},
      {kCap - 1, kCap, kCap + 1, kCap + 7, kCap + 8, kCap + 9});
  // Blanks in a value not yet complete count as they come, also at the end of a chunk: inside a
  // string, and in a value that never completes.
  for (std::size_t n = kCap - 2; n <= kCap + 1; ++n) {
    const std::string head = R"($$${"a":")";
    const std::string text = head + std::string(n - head.size(), ' ') + R"("})";
    std::vector<std::string> objects = {R"({"b":1})"};
    if (text.size() <= kCap) {
      objects.insert(objects.begin(), text.substr(3));
    }
    add(text + "###" + small, objects,
        {n, n + 1, n + 2, n + 3, kCap, kCap + 1, head.size(), n - 1});
  }
  for (const std::size_t n : {kCap, kCap + 1}) {
    add(R"($$${"a":1)" + std::string(n - 9, '\t') + "###" + small, {R"({"b":1})"},
        {n, n + 1, kCap, kCap + 1, 9, 10});
  }
  // Behind a complete value they do not count: a number that a blank ends, and an object.
  add("$$$5" + std::string(kCap, ' ') + "###" + small, {R"({"b":1})"},
      {4, 5, kCap, kCap + 1, kCap + 4, kCap + 5});
  add(R"($$${"a":1})" + std::string(kCap, ' ') + "###" + small, {R"({"a":1})", R"({"b":1})"},
      {10, 11, kCap, kCap + 1, kCap + 10, kCap + 11});
  // Text behind a value makes the body no JSON value, and the blanks behind it count: text behind
  // a value that is no object, and a byte that may begin a character.
  add("$$$[1] x" + std::string(kCap, ' ') + "###" + small, {R"({"b":1})"},
      {6, 7, 8, kCap, kCap + 1, kCap + 8, kCap + 9});
  add("$$${\"a\":1}\xE2" + std::string(kCap, ' ') + "###" + small, {R"({"b":1})"},
      {11, 12, kCap, kCap + 1, kCap + 11, kCap + 12});
  add(frameOf(kCap, '@') + "###", {frameOf(kCap).substr(3)}, {kCap, kCap + 1, kCap + 2, 2});
  // "#" held back that are text of the frame after all, taking it over the cap.
  add(frameOf(kCap - 1) + "##x###" + small, {R"({"b":1})"}, {kCap, kCap + 1, kCap + 2, kCap + 3});
  // Text before the marker, and a chunk ending inside the marker behind it.
  add(std::string(kCap + 1, 'j') + "$$" + R"(${"b":2}###)", {R"({"b":2})"},
      {kCap + 2, kCap + 3, kCap + 1, kCap, kCap + 4});
  add(std::string(kCap + 5, 'j') + frameOf(kCap) + "###", {frameOf(kCap).substr(3)},
      {kCap + 5, kCap + 6, kCap + 4, 2 * kCap + 5, 2 * kCap + 6, 2 * kCap + 7});
  // A "$$$" frame whose "@@@" comes just at the cap, just over it and far behind it.
  for (const std::size_t at : {kCap - 3, kCap - 2, kCap + 40}) {
    add(R"($$${"x":")" + std::string(at - 9, 'x') + R"(@@@{"c":1}###)", {R"({"c":1})"},
        {at, at + 1, at + 2, at + 3, kCap, kCap + 1, at + 10, at + 11});
  }
  // An "@@@" frame over the cap, with markers inside it, behind the start of a "$$$" frame.
  add(R"($$${"y":@@@{"a":")" + std::string(kCap, 'x') + R"($$$@@@{}"}###)" + small, {R"({"b":1})"},
      {8, 9, 10, 11, kCap + 8, kCap + 9, kCap + 18, kCap + 21});
  add(small, {R"({"b":1})"}, {});

  std::size_t count = 0;
  for (const auto &at : places) {
    count = std::max(count, at.size());
  }
  for (std::size_t p = 0; p < count; ++p) {
    std::vector<std::size_t> plan;
    for (const auto &at : places) {
      if (!at.empty()) {
        plan.push_back(at[p % at.size()]);
      }
    }
    std::sort(plan.begin(), plan.end());
    stream.plans.push_back(std::move(plan));
  }
  std::vector<std::size_t> all;
  for (const auto &at : places) {
    all.insert(all.end(), at.begin(), at.end());
  }
  std::sort(all.begin(), all.end());
  stream.plans.push_back(std::move(all));
  return stream;
}

TEST(StickPackageHandler, SameObjectsHoweverTheStreamIsCut) {
  const auto expected = expectedObjects();
  testing::internal::CaptureStdout(); // the lines differ with the cut
  for (std::size_t cut = 0; cut <= kStream.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(splitAt({cut}), expected);
  }
  std::mt19937 random(17);
  for (int round = 0; round < 500; ++round) {
    std::vector<std::size_t> cuts(std::uniform_int_distribution<std::size_t>(2, 12)(random));
    for (auto &cut : cuts) {
      cut = std::uniform_int_distribution<std::size_t>(0, kStream.size())(random);
    }
    std::sort(cuts.begin(), cuts.end());
    SCOPED_TRACE(testing::PrintToString(cuts));
    EXPECT_EQ(splitAt(cuts), expected);
  }
  std::vector<std::size_t> everyByte(kStream.size());
  std::iota(everyByte.begin(), everyByte.end(), std::size_t{0});
  EXPECT_EQ(splitAt(everyByte), expected);
  testing::internal::GetCapturedStdout();

  const CapStream capped = capStream();
  std::vector<std::vector<boost::json::object>> results;
  testing::internal::CaptureStdout();
  results.push_back(splitInChunks(capped.bytes, {}));
  for (const auto &plan : capped.plans) {
    results.push_back(splitInChunks(capped.bytes, plan));
  }
  testing::internal::GetCapturedStdout();
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "whole" : "plan " + std::to_string(i - 1));
    EXPECT_EQ(results[i].size(), capped.objects.size());
    EXPECT_TRUE(results[i] == capped.objects);
  }
}

TEST(StickPackageHandler, RepairsUtf8AlikeWhereverTheChunksAreCut) {
  // Whole, cut and ill-formed sequences side by side.
  const std::string text = "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x92\xA1\xE2\x82x\xF0\x9F\x98\x80\x80"
                           "\xED\xA0\x80\xC0\xAF\xF4\x90\x80\x80\xE2\xFF\xC3";
  // The text ends with a lone first byte of a two-byte sequence, right before the closing quote.
  // The repair must replace that byte alone; taking the quote with it would leave the JSON string
  // open.
  const std::string frame = "$$${\"a\":\"" + text + "\"}###";
  // The whole text repaired in one go is the yardstick; a repair made chunk by chunk must not add
  // or lose a replacement character at the cut.
  const auto expected = boost::json::parse("{\"a\":\"" + detail::textFromBytes(text) + "\"}");
  testing::internal::CaptureStdout();
  for (std::size_t cut = 0; cut <= frame.size(); ++cut) {
    SCOPED_TRACE(cut);
    StickPackageHandler handler;
    auto objects = handler.split(std::string_view(frame).substr(0, cut));
    for (auto &object : handler.split(std::string_view(frame).substr(cut))) {
      objects.push_back(std::move(object));
    }
    // The object must come exactly once over both calls. A cut right behind the closing brace
    // returns it from the first; a cut one byte later leaves "}#" at the end, which fails to
    // parse, so the second returns it.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0], expected.as_object());
  }
  testing::internal::GetCapturedStdout();
}

// The parts of `text` between the separators, the last one behind the last separator.
std::vector<std::string> cutAt(const std::string &text, std::string_view separator) {
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    const auto at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? at : at - from));
    if (at == std::string::npos) {
      return parts;
    }
    from = at + separator.size();
  }
}

// The rules written the plain way: the carried text kept whole, cut and read again on every
// split. The handler must give the same objects and the same drop and retry lines for any bytes
// cut anywhere (the exception lines before the retry lines may name other errors).
//
// The cap, written the same plain way: a frame runs from its marker to the end of the piece,
// without the "#" held back at the end of the last piece, and without the blanks before them when
// the text before those blanks reads as a JSON value. A "$$$" frame with an "@@@" behind it runs
// to the end of that "@@@", and the "@@@" starts a frame of its own. A frame over the cap gets a
// drop line showing the piece up to its first byte over the cap, once, however often its piece is
// carried over; the piece then yields nothing.
class PlainSplitter {
public:
  std::vector<boost::json::object> split(std::string_view chunk, std::vector<std::string> &lines) {
    buffer_.append(chunk);
    const std::vector<std::string> pieces = cutAt(buffer_, "###");
    std::string next;
    std::size_t nextDrops = 0;
    std::vector<boost::json::object> objects;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const std::string &piece = pieces[i];
      const bool last = i + 1 == pieces.size();
      const auto lan = piece.find("@@@");
      const auto wan = piece.find("$$$");
      if (piece.empty()) {
        continue;
      }
      if (lan == std::string::npos && wan == std::string::npos) {
        if (last) {
          std::size_t keep = 0;
          for (const char *prefix : {"$$", "@@", "$", "@"}) {
            if (keep == 0 && piece.ends_with(prefix)) {
              keep = std::strlen(prefix);
            }
          }
          if (piece.size() > keep) {
            lines.push_back(kDrop + detail::LogFormat::echo(
                                        std::string_view(piece).substr(0, piece.size() - keep)));
          }
          next = piece.substr(piece.size() - keep);
        }
        continue;
      }
      // A piece before a "###" never ends in "#". The marker is no blank.
      const std::string_view held =
          std::string_view(piece).substr(0, piece.find_last_not_of('#') + 1);
      const std::size_t marker = lan != std::string::npos ? lan : wan;
      // Blanks at the end count unless the text before them reads as a JSON value.
      std::size_t counted = held.find_last_not_of(" \t\n\r") + 1;
      boost::system::error_code notAValue;
      boost::json::parse(detail::textFromBytes(held.substr(marker + 3, counted - marker - 3)),
                         notAValue);
      if (notAValue) {
        counted = held.size();
      }
      std::vector<std::size_t> overCap;
      if (wan < lan) {
        const std::size_t end = lan == std::string::npos ? counted : lan + 3;
        if (end - wan > kCap) {
          overCap.push_back(wan + kCap + 1);
        }
      }
      const bool dropped = counted - marker > kCap;
      if (dropped && lan != std::string::npos) {
        overCap.push_back(lan + kCap + 1);
      }
      for (std::size_t k = i == 0 ? drops_ : 0; k < overCap.size(); ++k) {
        lines.push_back(kDrop +
                        detail::LogFormat::echo(std::string_view(piece).substr(0, overCap[k])));
      }
      if (last) {
        nextDrops = overCap.size();
      }
      if (dropped) {
        next = last ? piece : next;
        continue;
      }
      boost::system::error_code ec;
      auto value = boost::json::parse(detail::textFromBytes(piece.substr(marker + 3)), ec);
      if (!ec && value.is_object()) {
        objects.push_back(std::move(value.as_object()));
      } else {
        lines.push_back(kRetry + detail::LogFormat::echo(piece));
        next = last ? piece : next;
      }
    }
    buffer_ = next;
    drops_ = nextDrops;
    return objects;
  }

private:
  std::string buffer_;
  std::size_t drops_ = 0; // drop lines already written for the carried piece
};

// Splits `stream` into the chunks that end at `ends` (ascending; a repeated end makes an empty
// chunk) and the rest, with the handler and with the plain rules, and compares.
void expectSameAsPlainRules(std::string_view stream, const std::vector<std::size_t> &ends) {
  StickPackageHandler handler;
  PlainSplitter plain;
  std::vector<std::string> plainLines;
  std::vector<std::vector<boost::json::object>> got;
  std::vector<std::vector<boost::json::object>> expected;
  testing::internal::CaptureStdout();
  std::size_t from = 0;
  for (std::size_t i = 0; i <= ends.size(); ++i) {
    const std::size_t to = i < ends.size() ? ends[i] : stream.size();
    const auto chunk = stream.substr(from, to - from);
    got.push_back(handler.split(chunk));
    expected.push_back(plain.split(chunk, plainLines));
    from = to;
  }
  // Each retry line comes right behind its exception line. A line break in an echo cuts the
  // captured line there, so the plain lines are cut alike.
  const auto captured = test::capturedLines(testing::internal::GetCapturedStdout());
  std::vector<std::string> lines;
  std::size_t exceptionLines = 0;
  for (std::size_t i = 0; i < captured.size(); ++i) {
    if (i + 1 < captured.size() && captured[i + 1].starts_with(kRetry) &&
        !captured[i].starts_with("RecPackageHandler")) {
      ++exceptionLines;
    } else {
      lines.push_back(captured[i]);
    }
  }
  std::vector<std::string> plainCut;
  for (const auto &line : plainLines) {
    for (auto &part : cutAt(line, "\n")) {
      plainCut.push_back(std::move(part));
    }
  }
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("split " + std::to_string(i));
    EXPECT_EQ(got[i], expected[i]);
  }
  EXPECT_EQ(lines, plainCut);
  EXPECT_EQ(exceptionLines, static_cast<std::size_t>(
                                std::count_if(lines.begin(), lines.end(), [](const std::string &l) {
                                  return l.starts_with(kRetry);
                                })));
}

TEST(StickPackageHandler, AgreesWithThePlainRulesOnAnyBytes) {
  // Markers, suffixes, JSON punctuation and bytes of UTF-8 sequences, whole and broken.
  const std::vector<std::string> atoms = {"$",
                                          "@",
                                          "#",
                                          "$$$",
                                          "@@@",
                                          "###",
                                          "{",
                                          "}",
                                          "\"",
                                          ":",
                                          ",",
                                          "[1]",
                                          "5",
                                          "a",
                                          " ",
                                          "{\"k\":1}",
                                          "{\"s\":\"x\"}",
                                          "\xE2\x82\xAC",
                                          "\xE2",
                                          "\x82",
                                          "\xFF",
                                          "true"};
  std::mt19937 random(4101);
  for (int round = 0; round < 3000; ++round) {
    std::string stream;
    const auto atomCount = std::uniform_int_distribution<int>(0, 24)(random);
    for (int a = 0; a < atomCount; ++a) {
      stream += atoms[std::uniform_int_distribution<std::size_t>(0, atoms.size() - 1)(random)];
    }
    SCOPED_TRACE(testing::PrintToString(stream));
    std::vector<std::size_t> ends;
    for (std::size_t from = 0; from < stream.size();) {
      const auto length = std::uniform_int_distribution<std::size_t>(0, 6)(random);
      from = std::min(stream.size(), from + length); // empty chunks too
      ends.push_back(from);
    }
    expectSameAsPlainRules(stream, ends);
    if (HasFailure()) {
      return;
    }
  }
  const CapStream capped = capStream();
  for (std::size_t p = 0; p < capped.plans.size(); ++p) {
    SCOPED_TRACE("plan " + std::to_string(p));
    expectSameAsPlainRules(capped.bytes, capped.plans[p]);
  }
}

TEST(StickPackageHandler, LogLinesEchoAtMostOneKibibyte) {
  // This head is 9 bytes long, so 1015 more reach the limit of 1024 exactly. The long piece has 9
  // + 2000 = 2009 bytes and leaves out 985.
  const std::string head = R"($$${"a":")";
  struct Case {
    const char *name;
    std::string piece;
    std::string echo;
  };
  // With the head this makes 1023 bytes. A three-byte character behind it would cross the limit,
  // so it is left out whole, and with the two y that makes 5 bytes.
  const std::string x1014(1014, 'x');
  const Case cases[] = {
      {"long piece", head + std::string(2000, 'x'),
       head + std::string(1015, 'x') + " [985 more bytes]"},
      // A character that the limit would cut counts as left out.
      {"character across the limit", head + x1014 + "\xE2\x82\xAC" + "yy",
       head + x1014 + " [5 more bytes]"},
      {"exactly the limit", head + std::string(1015, 'x'), head + std::string(1015, 'x')},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    StickPackageHandler handler;
    testing::internal::CaptureStdout();
    handler.split(c.piece);
    EXPECT_EQ(test::capturedLines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{kIncomplete, retry(c.echo)}));
  }
}

TEST(StickPackageHandler, FrameOverTheCapIsDroppedUpToItsSuffix) {
  constexpr std::size_t kChunk = 256 * 1024;
  const std::string head = R"($$${"a":")";
  const std::string filler(kChunk, 'x');
  detail::FrameSplitter splitter;
  std::vector<detail::SplitFrame> frames;
  testing::internal::CaptureStdout();
  splitter.split(head, frames);
  for (int i = 0; i < 5; ++i) {
    splitter.split(filler, frames);
    EXPECT_LE(splitter.carriedBytes(), StickPackageHandler::kMaxFrameBytes);
  }
  // The rest of the dropped frame yields nothing; the next frame is read as usual.
  splitter.split(R"("}###$$${"b":1}###)", frames);
  const auto lines = test::capturedLines(testing::internal::GetCapturedStdout());

  EXPECT_EQ(texts(frames), R"({"b":1})");
  EXPECT_EQ(splitter.carriedBytes(), 0u);
  // One retry pair for each of the splits below the cap, then the drop line, then nothing.
  ASSERT_EQ(lines.size(), 2 * 4 + 1);
  // The line shows the piece up to the first byte over the cap, wherever the chunk ended.
  const std::size_t dropped = StickPackageHandler::kMaxFrameBytes + 1;
  EXPECT_EQ(lines.back(), drop(head + std::string(1024 - head.size(), 'x') + " [" +
                               std::to_string(dropped - 1024) + " more bytes]"));
}

TEST(StickPackageHandler, BlanksInsideAnOpenValueCountTowardsTheCap) {
  // Inside a string the reader keeps blanks as text, so they must count as they come; elsewhere
  // in a value not yet complete they stand where its text goes on. Either way the frame is
  // dropped in the split that takes it over the cap, however long its end is in coming.
  struct Case {
    const char *name;
    std::string head;
    std::string blanks; // repeated to fill each chunk
    std::string end;
  };
  const Case cases[] = {
      {"spaces inside a string", R"($$${"sn":"x","seq":1,"cmd":"getAck","fwPath":")", " ",
       R"("}###)"},
      {"blanks between the values of an open list", R"($$${"a":[1,)", " \t", "2]}###"},
      {"blanks right behind the marker", "$$$", "\t ", "{}###"},
  };
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string filler;
    while (filler.size() < kChunk) {
      filler += c.blanks;
    }
    filler.resize(kChunk);
    detail::FrameSplitter splitter;
    std::vector<detail::SplitFrame> frames;
    std::vector<std::size_t> linesAfter;
    testing::internal::CaptureStdout();
    splitter.split(c.head, frames);
    std::string lines = testing::internal::GetCapturedStdout();
    for (int i = 0; i < 4; ++i) {
      testing::internal::CaptureStdout();
      splitter.split(filler, frames);
      lines += testing::internal::GetCapturedStdout();
      linesAfter.push_back(test::capturedLines(lines).size());
      EXPECT_LE(splitter.carriedBytes(), kCap);
    }
    testing::internal::CaptureStdout();
    splitter.split(c.end + R"($$${"b":1}###)", frames);
    lines += testing::internal::GetCapturedStdout();

    EXPECT_EQ(texts(frames), R"({"b":1})");
    // The retry pair of the head, then the drop line at once, then nothing.
    EXPECT_EQ(linesAfter, (std::vector<std::size_t>{3, 3, 3, 3}));
    const std::string piece = c.head + filler;
    EXPECT_EQ(
        test::capturedLines(lines),
        (std::vector<std::string>{kIncomplete, retry(c.head),
                                  kDrop + detail::LogFormat::echo(piece.substr(0, kCap + 1))}));
  }
}

TEST(StickPackageHandler, FramesAtTheCapDoNotDependOnTheCuts) {
  const std::string next = R"($$${"b":1}###)";
  struct Case {
    const char *name;
    std::string stream;
    std::vector<std::size_t> cuts;
    std::size_t objects;
  };
  const Case cases[] = {
      // Held-back "#" of the frame's own "###" are not frame bytes.
      {"one byte below the cap, two # held", frameOf(kCap - 1) + "###" + next, {kCap + 1}, 2},
      {"at the cap, one # held", frameOf(kCap) + "###" + next, {kCap + 1}, 2},
      {"at the cap, two # held", frameOf(kCap) + "###" + next, {kCap + 2}, 2},
      {"one byte over the cap, two # held", frameOf(kCap + 1) + "###" + next, {kCap + 3}, 1},
      // Text before the marker is never carried.
      {"junk of the cap's size before a frame", std::string(kCap, 'j') + next, {kCap}, 1},
      {"junk over the cap before a frame at the cap",
       std::string(kCap + 7, 'j') + frameOf(kCap) + "###",
       {kCap + 7, kCap + 8},
       1},
      // "@@@" anywhere in a piece starts its body, however long the "$$$" frame before it was.
      {"@@@ behind an oversized $$$ frame",
       R"($$${"x":")" + std::string(2 * kCap, 'x') + R"(@@@{"c":1}###)" + next,
       {kCap, kCap + 1, 2 * kCap + 8, 2 * kCap + 10},
       2},
  };
  const auto quietly = [](std::string_view stream, const std::vector<std::size_t> &cuts) {
    testing::internal::CaptureStdout(); // the lines differ with the cut
    auto objects = splitInChunks(stream, cuts);
    testing::internal::GetCapturedStdout();
    return objects;
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto whole = quietly(c.stream, {});
    EXPECT_EQ(whole.size(), c.objects);
    for (const auto cut : c.cuts) {
      SCOPED_TRACE(cut);
      EXPECT_EQ(quietly(c.stream, {cut}).size(), c.objects);
    }
    EXPECT_EQ(quietly(c.stream, c.cuts), whole);
  }
}

} // namespace
} // namespace vaxo

// What a parser and a splitter hold between calls, on the heap of this thread: one large frame
// must not leave its working memory behind for the rest of the connection, and a frame not yet
// complete, like the frames one call completes, holds no more than the figures the README states.
#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/sdk/parser.hpp>

#include "support/heap_counts.hpp"
#include "support/parsed_messages.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vaxo {
namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = kKiB * kKiB;
constexpr std::size_t kFrameBytes = 1'000'000;

const std::string kHead = R"({"sn":"x","seq":1,"cmd":"getAck")";

// The shapes that leave the most behind: many small values of one list, and many keys of one
// object.
std::string numberList() {
  std::string body = kHead + R"(,"para":[0)";
  while (body.size() < kFrameBytes) {
    body += ",0";
  }
  return test::frame(body + "]}");
}

std::string manyKeys() {
  std::string body = kHead;
  for (int k = 0; body.size() < kFrameBytes; ++k) {
    body += ",\"k" + std::to_string(k) + "\":0";
  }
  return test::frame(body + "}");
}

const std::string kSmall = test::frame(kHead + R"(,"para":[1,2,3]})");

// How much more `feed` leaves held after the large frame and a small one than after a small one
// alone, in bytes (negative when less).
template <class Feed> long heldGrowth(Feed feed, const std::string &large) {
  feed(kSmall); // what any frame makes it keep
  const std::size_t before = test::heap::counts.bytesInUse;
  feed(large);
  feed(kSmall);
  return static_cast<long>(test::heap::counts.bytesInUse) - static_cast<long>(before);
}

TEST(ParserHeldMemory, ALargeFrameLeavesNothingBehind) {
  struct Shape {
    const char *name;
    std::string frame;
  };
  const Shape shapes[] = {{"a long list of numbers", numberList()}, {"many keys", manyKeys()}};
  constexpr long kSlack = 64 * kKiB;
  for (const Shape &shape : shapes) {
    SCOPED_TRACE(shape.name);
    ASSERT_LT(shape.frame.size(), StickPackageHandler::kMaxFrameBytes);
    Parser parser;
    StickPackageHandler handler;
    testing::internal::CaptureStdout(); // a message this large may be skipped with a line
    const long parserGrowth =
        heldGrowth([&](const std::string &chunk) { parser.parse(chunk); }, shape.frame);
    const long handlerGrowth =
        heldGrowth([&](const std::string &chunk) { handler.split(chunk); }, shape.frame);
    testing::internal::GetCapturedStdout();
    EXPECT_LE(parserGrowth, kSlack) << "Parser: " << parserGrowth / 1024 << " KiB more held";
    EXPECT_LE(handlerGrowth, kSlack)
        << "StickPackageHandler: " << handlerGrowth / 1024 << " KiB more held";
  }
}

// The figures the README states. A frame not yet complete is held as the part of its JSON tree
// read so far, with the JSON parser's stack of the values of its open lists and objects: at most
// this much under the frame cap, between calls as while it is read. The worst shape below takes
// 26 MiB: the stack keeps the largest size it grew to, 12 MiB, while the values it held move
// into a list of their own, and the rest of the frame is lists at the depth limit.
constexpr std::size_t kUnfinishedFrameBytes = 27 * kMiB;
// The tree of a complete frame, per byte of the frame as the cap counts it. A list is a table of
// 8 bytes and 24 per value, so two brackets around a value add 32 bytes at most.
constexpr std::size_t kTreeBytesPerFrameByte = 16;
// Less than this held after one of the shapes below means the frame was dropped or refused, and
// the shape no longer tests the figures.
constexpr std::size_t kShapeHeldAtLeast = 12 * kMiB;

constexpr std::size_t kCap = StickPackageHandler::kMaxFrameBytes;

// A message whose list "junk" the reader ignores. The parser's stack holds its seven values
// ("sn", "GW1", "seq", 1, "cmd", "getAck", "junk") under those of the list.
const std::string kOpen = R"($$${"sn":"GW1","seq":1,"cmd":"getAck","junk":[)";
constexpr std::size_t kOpenValues = 7;

// The parser's stack of values doubles when it holds 2^18 values and one more is pushed.
constexpr std::size_t kZerosPastDoubling = (std::size_t{1} << 18) + 1 - kOpenValues;
// The JSON parser refuses values nested deeper than 32; the message and its list take two.
constexpr int kDeepest = 30;

std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + "0" +
         std::string(static_cast<std::size_t>(depth), ']');
}

std::string zeros(std::size_t count) {
  std::string out = "0";
  for (std::size_t i = 1; i < count; ++i) {
    out += ",0";
  }
  return out;
}

// A list "junk" that begins with `first` and goes on with `element` as far as the cap allows,
// then `paused` (the frame goes on in the next chunk) or `closed` (the frame is complete).
struct Shape {
  std::string name;
  std::string first;
  std::string element;
  std::string paused;
  std::string closed;

  std::string frame(bool complete) const {
    const std::string &end = complete ? closed : paused;
    std::string text = kOpen + first;
    while (text.size() + 1 + element.size() + end.size() <= kCap) {
      text.append(",").append(element);
    }
    text += end;
    return complete ? text + "###" : text;
  }
};

Shape listOf(const std::string &element, std::string name = {}) {
  return {name.empty() ? element + "," : std::move(name), element, element, ",", "]}"};
}

Shape deepest() {
  std::string name = "lists ";
  name.append(std::to_string(kDeepest)).append(" deep,");
  return listOf(nested(kDeepest), std::move(name));
}

// A closed list of values just past the stack's doubling, then lists at the depth limit inside
// one more list.
Shape stackPastDoubling() {
  std::string name = "a list of ";
  name.append(std::to_string(kZerosPastDoubling)).append(" zeros, then lists ");
  name.append(std::to_string(kDeepest - 1)).append(" deep");
  std::string first = "[";
  first.append(zeros(kZerosPastDoubling)).append("],[").append(nested(kDeepest - 1));
  return {std::move(name), std::move(first), nested(kDeepest - 1), "]", "]]}"};
}

// A complete frame as the cap counts it: without its "###".
std::size_t countedBytes(const std::string &completeFrame) { return completeFrame.size() - 3; }

std::string mib(std::size_t bytes) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2) << static_cast<double>(bytes) / kMiB << " MiB";
  return out.str();
}

std::string perByte(std::size_t bytes, std::size_t frameBytes) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(2)
      << static_cast<double>(bytes) / static_cast<double>(frameBytes) << " bytes per byte";
  return out.str();
}

// What `feed` holds after the frame beyond what it held after a small one.
template <class Feed> std::size_t heldAfter(Feed feed, const std::string &frame) {
  feed(kSmall);
  const std::size_t before = test::heap::counts.bytesInUse;
  feed(frame);
  const std::size_t after = test::heap::counts.bytesInUse;
  return after > before ? after - before : 0;
}

TEST(ParserHeldMemory, AFrameNotYetCompleteHoldsNoMoreThanTheStatedFigure) {
  const Shape shapes[] = {listOf("[[0]]"), listOf(R"({"":0})"), listOf("[[[[0]]]]"), deepest(),
                          stackPastDoubling()};
  for (const Shape &shape : shapes) {
    SCOPED_TRACE(shape.name);
    const std::string frame = shape.frame(false);
    ASSERT_LE(frame.size(), kCap);
    Parser parser;
    StickPackageHandler handler;
    testing::internal::CaptureStdout(); // the unfinished frame is logged on every call
    const std::size_t parserHeld =
        heldAfter([&](const std::string &chunk) { parser.parse(chunk); }, frame);
    const std::size_t handlerHeld =
        heldAfter([&](const std::string &chunk) { handler.split(chunk); }, frame);
    testing::internal::GetCapturedStdout();
    for (const auto &[who, held] :
         {std::pair{"Parser", parserHeld}, std::pair{"StickPackageHandler", handlerHeld}}) {
      const std::string seen = std::string(who) + " holds " + mib(held) + " after \"" + shape.name +
                               "\" up to the cap, " + perByte(held, frame.size()) + " of its " +
                               std::to_string(frame.size()) + "-byte frame";
      ASSERT_GE(held, kShapeHeldAtLeast) << seen << ": the frame was not held";
      EXPECT_LE(held, kUnfinishedFrameBytes)
          << seen << ", above the stated " << mib(kUnfinishedFrameBytes);
    }
  }
}

// One call holds the trees of the frames it has completed, each within kTreeBytesPerFrameByte
// per byte, and the frame it is reading within kUnfinishedFrameBytes, all at once: here the
// densest trees come first, and the frame that takes the most while it is read comes last.
TEST(ParserHeldMemory, OneCallHoldsTheTreesOfItsFramesWithinTheStatedFigures) {
  const Shape shapes[] = {deepest(), deepest(), stackPastDoubling()};
  std::vector<std::string> frames;
  std::string chunk;
  for (const Shape &shape : shapes) {
    frames.push_back(shape.frame(true));
    ASSERT_LE(countedBytes(frames.back()), kCap);
    chunk += frames.back();
  }

  {
    StickPackageHandler handler;
    handler.split(kSmall);
    auto objects = handler.split(chunk);
    ASSERT_EQ(objects.size(), frames.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const std::size_t before = test::heap::counts.bytesInUse;
      objects[i] = boost::json::object();
      const std::size_t tree = before - test::heap::counts.bytesInUse;
      const std::size_t bytes = countedBytes(frames[i]);
      EXPECT_LE(tree, kTreeBytesPerFrameByte * bytes)
          << "the tree of \"" << shapes[i].name << "\" takes " << mib(tree) << ", "
          << perByte(tree, bytes) << " of its " << bytes << "-byte frame, above the stated "
          << kTreeBytesPerFrameByte << " bytes per byte";
    }
  }

  std::size_t completedBefore = 0; // bytes of the frames read before the last
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    completedBefore += countedBytes(frames[i]);
  }
  const std::size_t allowed = kTreeBytesPerFrameByte * completedBefore + kUnfinishedFrameBytes;
  Parser parser;
  testing::internal::CaptureStdout();
  parser.parse(kSmall);
  auto &counts = test::heap::counts;
  const std::size_t before = counts.bytesInUse;
  counts.peak = before;
  const std::size_t results = parser.parse(chunk).size();
  const std::size_t peak = counts.peak - before;
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(results, frames.size());
  EXPECT_LE(peak, allowed) << "one call over " << frames.size() << " frames of " << chunk.size()
                           << " bytes peaks at " << mib(peak) << ", " << perByte(peak, chunk.size())
                           << " of the chunk; the figures allow " << mib(allowed);
}

} // namespace
} // namespace vaxo

// What a parser and a splitter hold between calls, on the heap of this thread: one large frame
// must not leave its working memory behind for the rest of the connection.
#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/sdk/parser.hpp>

#include "support/heap_counts.hpp"
#include "support/parsed_messages.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace vaxo {
namespace {

constexpr std::size_t kKiB = 1024;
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

} // namespace
} // namespace vaxo

#include <vaxo/parser/protocol_parser.hpp>

#include <vaxo/kit/vaxo_logger.hpp>

#include "support/captured_lines.hpp"
#include "support/main_thread_drain.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace vaxo {
namespace {

// The begin line is written on the worker before the parse, so it comes before the parse's
// error; the done line on the main thread after the block. A parse that fails calls no block
// and does not stop the next one.
TEST(ProtocolParserThreads, LogsAroundTheParseAndSkipsTheBlockOfAFailedOne) {
  const auto mainThread = std::this_thread::get_id();
  std::atomic<int> blocks{0};
  testing::internal::CaptureStdout();
  ProtocolParser::parseAsync(boost::json::parse(R"({"sn":"pp-1","seq":true})").as_object(),
                             [&](const auto &) { ++blocks; });
  ProtocolParser::parseAsync(boost::json::parse(R"({"sn":"pp-1","seq":2})").as_object(),
                             [&](const auto &content) {
                               EXPECT_EQ(std::this_thread::get_id(), mainThread);
                               EXPECT_EQ(content->baseContent->seq, 2);
                               VaxoLogger::d("block");
                               ++blocks;
                             });
  const bool done = test::drainUntil([&] { return blocks.load() > 0; });
  auto lines = test::capturedLines(testing::internal::GetCapturedStdout());
  ASSERT_TRUE(done);
  EXPECT_EQ(blocks.load(), 1);

  // The calls are numbered for the whole process; the lines of one call carry its number.
  const std::regex number("#([0-9]+)");
  std::vector<std::string> numbers;
  for (auto &line : lines) {
    std::smatch match;
    if (std::regex_search(line, match, number)) {
      numbers.push_back(match[1]);
      line = std::regex_replace(line, number, "#N");
    }
  }
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_NE(numbers[0], numbers[1]);
  EXPECT_EQ(numbers[1], numbers[2]);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "Parser.parse begin: ProtocolParser.parseAsync #N on the background worker",
                R"(std::invalid_argument: JSON key "seq": expected a 64-bit integer, )"
                "found a boolean",
                "Parser.parse begin: ProtocolParser.parseAsync #N on the background worker",
                "block", "Parser.parse done: ProtocolParser.parseAsync #N on the main thread"}));
}

} // namespace
} // namespace vaxo

/*
 * Lets two threads log at the same time into captured output, then checks that each line is whole
 * and that none is missing; both threads must be joined before the capture is read.
 */
#include <vaxo/kit/vaxo_logger.hpp>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vaxo {
namespace {

TEST(VaxoLoggerThreads, LinesOfTwoThreadsDoNotMix) {
  constexpr int kLines = 300;
  testing::internal::CaptureStdout();
  std::vector<std::thread> threads;
  for (const char *text :
       {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}) {
    threads.emplace_back([text] {
      for (int i = 0; i < kLines; ++i) {
        VaxoLogger::d(text);
      }
    });
  }
  for (auto &t : threads) {
    t.join();
  }
  std::istringstream out(testing::internal::GetCapturedStdout());
  // The texts differ in letter and length, so a mixed or cut line fits neither alternative.
  const std::regex line("\x1b[-0-9T:.]+ VaxoLogger \\[Debug\\] (a{36}|b{32})");
  int count = 0;
  for (std::string l; std::getline(out, l); ++count) {
    ASSERT_TRUE(std::regex_match(l, line)) << l;
  }
  EXPECT_EQ(count, 2 * kLines);
}

} // namespace
} // namespace vaxo

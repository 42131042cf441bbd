#include <vaxo/sdk/main_thread.hpp>

#include "kit/executor.hpp"
#include "support/captured_lines.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vaxo {
namespace {

// Without a dispatcher the tasks wait, in order, for the thread that drains them; a task that
// raises is written as its exception line and the others still run; a task posted while the
// queue is drained waits for the next drain.
TEST(MainThread, TheDefaultQueueRunsTasksInOrderWhenDrained) {
  std::vector<std::string> ran;
  detail::MainThreadQueue::post([&] { ran.push_back("first"); });
  detail::MainThreadQueue::post([&] {
    ran.push_back("second");
    detail::MainThreadQueue::post([&] { ran.push_back("posted while draining"); });
    throw std::runtime_error("the block failed");
  });
  detail::MainThreadQueue::post([&] { ran.push_back("third"); });
  EXPECT_TRUE(ran.empty());

  testing::internal::CaptureStdout();
  EXPECT_EQ(MainThread::drain(), 3u);
  EXPECT_EQ(test::capturedLines(testing::internal::GetCapturedStdout()),
            std::vector<std::string>{"std::runtime_error: the block failed"});
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(MainThread::drain(), 1u);
  EXPECT_EQ(ran.back(), "posted while draining");
  EXPECT_EQ(MainThread::drain(), 0u);
}

TEST(MainThread, RefusesAnEmptyDispatcher) {
  EXPECT_THROW(MainThread::installDispatcher({}), std::invalid_argument);
}

} // namespace
} // namespace vaxo

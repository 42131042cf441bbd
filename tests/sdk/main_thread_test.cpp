#include <vaxo/sdk/main_thread.hpp>

#include "kit/executor.hpp"
#include "support/captured_lines.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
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

// A dispatcher that raises has not taken the task: that task and every one behind it go to the
// dispatcher again, in order, ahead of the next task posted or when the queue is drained, so
// none is lost, none goes twice and none overtakes another. Run in a child process, since a
// dispatcher is installed for good.
TEST(MainThread, TasksADispatcherRefusesGoToItAgainInOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    std::vector<std::string> ran;
    const auto task = [&ran](std::string name) {
      return [&ran, name = std::move(name)] { ran.push_back(name); };
    };
    std::vector<MainThread::Task> loop; // the app's run loop
    int calls = 0;
    int refusedCall = 2; // b, on its way from the default queue
    detail::MainThreadQueue::post(task("a"));
    detail::MainThreadQueue::post(task("b"));
    detail::MainThreadQueue::post(task("c"));
    bool installRaised = false;
    try {
      MainThread::installDispatcher([&](MainThread::Task next) {
        if (++calls == refusedCall) {
          throw std::runtime_error("the run loop is full");
        }
        loop.push_back(std::move(next));
      });
    } catch (const std::runtime_error &) {
      installRaised = true;
    }
    detail::MainThreadQueue::post(task("d")); // b and c go first
    refusedCall = calls + 1;
    bool postRaised = false;
    try {
      detail::MainThreadQueue::post(task("e"));
    } catch (const std::runtime_error &) {
      postRaised = true;
    }
    const std::size_t drained = MainThread::drain(); // e goes to the dispatcher, not run here
    const bool ranNothingYet = ran.empty();
    detail::MainThreadQueue::post(task("f"));
    const std::size_t drainedAgain = MainThread::drain();
    for (const auto &next : loop) {
      next();
    }
    const std::vector<std::string> expected{"a", "b", "c", "d", "e", "f"};
    if (ran != expected || !installRaised || !postRaised || drained != 1 || !ranNothingYet ||
        drainedAgain != 0) {
      std::fprintf(stderr,
                   "ran %s, install raised %d, post raised %d, drains handed over %zu and %zu, "
                   "nothing ran before the loop %d\n",
                   testing::PrintToString(ran).c_str(), installRaised, postRaised, drained,
                   drainedAgain, ranNothingYet);
      std::exit(1);
    }
    std::exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vaxo

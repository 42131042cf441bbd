#include <vaxo/sdk/main_thread.hpp>
#include <vaxo/sdk/parser.hpp>

#include "kit/executor.hpp"
#include "support/parsed_messages.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vaxo {
namespace {

// Runs the tasks on the app's run loop, as the app's thread would: copied under the lock the
// dispatcher fills it under, and run outside it.
void runLoop(std::mutex &mutex, const std::vector<MainThread::Task> &loop) {
  std::vector<MainThread::Task> tasks;
  {
    const std::lock_guard lock(mutex);
    tasks = loop;
  }
  for (const auto &task : tasks) {
    task();
  }
}

// The dispatcher refuses the block of the last background parse, and nothing is posted after
// it: a drain on the app's thread hands the block to the dispatcher again, once, and the block
// runs once. Run in a child process, since a dispatcher is installed for good.
TEST(MainThreadThreads, ABlockRefusedLastReachesTheDispatcherWhenDrained) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    std::mutex mutex;
    std::condition_variable called;
    int calls = 0;
    std::vector<MainThread::Task> loop; // the app's run loop
    MainThread::installDispatcher([&](MainThread::Task task) {
      const std::lock_guard lock(mutex);
      const bool refuse = ++calls == 1;
      called.notify_one();
      if (refuse) {
        throw std::runtime_error("the run loop is full");
      }
      loop.push_back(std::move(task));
    });
    int blocks = 0;
    std::size_t results = 0;
    Parser parser;
    parser.parseAsync(test::frame(R"({"sn":"drain-1","seq":1,"cmd":"setAck"})"),
                      [&](const Parser::Results &got) {
                        ++blocks;
                        results = got.size();
                      });
    {
      std::unique_lock lock(mutex);
      if (!called.wait_for(lock, std::chrono::seconds(30), [&] { return calls > 0; })) {
        std::fprintf(stderr, "the dispatcher was never called\n");
        std::exit(2);
      }
    }
    // The worker's hand-over that failed has put the block back once this returns.
    const std::size_t offered = MainThread::drain();
    runLoop(mutex, loop);
    const std::size_t offeredAgain = MainThread::drain();
    const std::lock_guard lock(mutex);
    if (offered != 1 || offeredAgain != 0 || calls != 2 || loop.size() != 1 || blocks != 1 ||
        results != 1) {
      std::fprintf(stderr,
                   "drain offered %zu, then %zu; dispatcher called %d times; %zu tasks on the "
                   "loop; the block ran %d times\n",
                   offered, offeredAgain, calls, loop.size(), blocks);
      std::exit(1);
    }
    std::exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

// A dispatcher that calls drain() before posting, on each thread that calls it: the installing
// thread, which hands it the default queue, the background worker and the app's thread. Those
// calls return 0 at once rather than wait for the hand-over they are part of, and the tasks the
// dispatcher refused still reach it, each once and in order. The scenario runs on a thread of
// its own, so that a drain that waits for itself fails the test instead of hanging it. Run in a
// child process, since a dispatcher is installed for good.
TEST(MainThreadThreads, ADispatcherThatDrainsFirstIsNotKeptWaiting) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    std::mutex mutex;
    std::condition_variable called;
    int calls = 0;
    std::vector<std::size_t> drainedInside;
    std::vector<MainThread::Task> loop; // the app's run loop
    const auto dispatcher = [&](MainThread::Task task) {
      const std::size_t handed = MainThread::drain();
      const std::lock_guard lock(mutex);
      drainedInside.push_back(handed);
      ++calls;
      called.notify_one();
      // Task 1, on its way from the default queue, and task 5, the last one posted.
      if (calls == 2 || calls == 7) {
        throw std::runtime_error("the run loop is full");
      }
      loop.push_back(std::move(task));
    };
    std::vector<int> ran; // only the app's thread runs the tasks
    const auto task = [&ran](int number) { return [&ran, number] { ran.push_back(number); }; };
    std::thread([&] {
      detail::MainThreadQueue::post(task(0));
      detail::MainThreadQueue::post(task(1));
      try {
        MainThread::installDispatcher(dispatcher);
      } catch (const std::runtime_error &) {
        // task 1 waits for the next hand-over
      }
      for (int number = 2; number <= 5; ++number) {
        detail::BackgroundWorker::post(
            [&task, number] { detail::MainThreadQueue::post(task(number)); });
      }
    }).detach();
    {
      std::unique_lock lock(mutex);
      if (!called.wait_for(lock, std::chrono::seconds(10), [&] { return calls == 7; })) {
        std::fprintf(stderr, "the dispatcher was called %d times of 7: a drain waits\n", calls);
        std::_Exit(3);
      }
    }
    const std::size_t offered = MainThread::drain();
    runLoop(mutex, loop);
    const std::lock_guard lock(mutex);
    if (offered != 1 || calls != 8 || ran != std::vector<int>{0, 1, 2, 3, 4, 5} ||
        drainedInside != std::vector<std::size_t>(8, 0)) {
      std::string order;
      for (const int number : ran) {
        order.append(" ").append(std::to_string(number));
      }
      std::size_t handedInside = 0;
      for (const std::size_t handed : drainedInside) {
        handedInside += handed;
      }
      std::fprintf(stderr,
                   "drain offered %zu; dispatcher called %d times; tasks ran:%s; drains inside "
                   "it handed over %zu\n",
                   offered, calls, order.c_str(), handedInside);
      std::exit(1);
    }
    std::exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vaxo

#include <vaxo/sdk/main_thread.hpp>
#include <vaxo/sdk/parser.hpp>

#include "support/parsed_messages.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace vaxo {
namespace {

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
    std::vector<MainThread::Task> tasks;
    {
      const std::lock_guard lock(mutex);
      tasks = loop;
    }
    for (const auto &task : tasks) {
      task();
    }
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

} // namespace
} // namespace vaxo

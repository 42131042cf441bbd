#include <vaxo/sdk/command_response_callback_cache.hpp>

#include "support/answer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vaxo {
namespace {

// Several threads deliver the same answers, all in the same order so that they meet on each
// key, while others register the callbacks those answers are for. Every registration must run
// exactly once, whether its answer came before, during or after it was registered.
TEST(CommandResponseCallbackCacheThreads, EachRegistrationRunsOnceUnderConcurrentDelivery) {
  constexpr int kRegistrars = 2;
  constexpr int kDeliverers = 4;
  constexpr int kPerRegistrar = 1500;
  constexpr int kTotal = kRegistrars * kPerRegistrar;
  auto &cache = CommandResponseCallbackCache::shared();

  std::vector<std::shared_ptr<const ParserResult>> answers;
  for (int seq = 0; seq < kTotal; ++seq) {
    answers.push_back(test::answerOf("threads-1", Cmd::SetAck, seq));
  }
  const auto runs = std::make_unique<std::atomic<int>[]>(kTotal);
  std::atomic<int> ran{0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);

  std::vector<std::thread> threads;
  for (int r = 0; r < kRegistrars; ++r) {
    threads.emplace_back([&, r] {
      for (int i = 0; i < kPerRegistrar; ++i) {
        const int seq = r * kPerRegistrar + i;
        cache.insertCallback("threads-1", Cmd::SetAck, seq,
                             [&, seq](const std::string &, Cmd, std::int64_t, const auto &) {
                               runs[seq].fetch_add(1);
                               ran.fetch_add(1);
                             });
      }
    });
  }
  for (int d = 0; d < kDeliverers; ++d) {
    threads.emplace_back([&] {
      while (ran.load() < kTotal && std::chrono::steady_clock::now() < deadline) {
        for (const auto &answer : answers) {
          cache.invokeCallback(answer);
        }
      }
    });
  }
  for (auto &t : threads) {
    t.join();
  }

  ASSERT_EQ(ran.load(), kTotal);
  for (int seq = 0; seq < kTotal; ++seq) {
    ASSERT_EQ(runs[seq].load(), 1) << "seq " << seq;
  }
}

// A callback that raises goes back into the map unless it was replaced while it ran; the one
// replaced is then destroyed, and as the captures of a callback may use the cache, that must
// happen outside the cache's lock. Here a capture's destructor registers from another thread and
// waits for it, which under the lock would wait until the time-out.
TEST(CommandResponseCallbackCacheThreads, ARefusedCallbackIsDestroyedOutsideTheLock) {
  auto &cache = CommandResponseCallbackCache::shared();
  struct Outcome {
    std::thread registrar;
    bool registeredMeanwhile = false;
  } outcome;
  struct Capture {
    Outcome &outcome;
    // Not an aggregate: make_shared cannot build one from parentheses on every compiler.
    explicit Capture(Outcome &made) : outcome(made) {}
    ~Capture() {
      std::promise<void> registered;
      auto done = registered.get_future();
      outcome.registrar = std::thread([registered = std::move(registered)]() mutable {
        CommandResponseCallbackCache::shared().insertCallback(
            "refused-1", Cmd::GetAck, 2,
            [](const std::string &, Cmd, std::int64_t, const auto &) {});
        registered.set_value();
      });
      outcome.registeredMeanwhile =
          done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }
  };
  int replacement = 0;
  cache.insertCallback("refused-1", Cmd::GetAck, 1,
                       [capture = std::make_shared<Capture>(outcome), &cache, &replacement](
                           const std::string &sn, Cmd cmd, std::int64_t seq, const auto &) {
                         cache.insertCallback(sn, cmd, seq,
                                              [&replacement](const std::string &, Cmd, std::int64_t,
                                                             const auto &) { ++replacement; });
                         throw std::runtime_error("replaced while running");
                       });
  const auto answer = test::answerOf("refused-1", Cmd::GetAck, 1);
  EXPECT_THROW(cache.invokeCallback(answer), std::runtime_error);
  ASSERT_TRUE(outcome.registrar.joinable());
  outcome.registrar.join();
  EXPECT_TRUE(outcome.registeredMeanwhile);
  cache.invokeCallback(answer);
  EXPECT_EQ(replacement, 1);
}

} // namespace
} // namespace vaxo

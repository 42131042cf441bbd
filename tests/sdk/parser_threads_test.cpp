#include <vaxo/sdk/parser.hpp>

#include <vaxo/creator/util.hpp>
#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/sdk/command_response_callback_cache.hpp>
#include <vaxo/sdk/main_thread.hpp>

#include "kit/executor.hpp"
#include "support/captured_lines.hpp"
#include "support/main_thread_drain.hpp"
#include "support/parsed_messages.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vaxo {
namespace {

using test::describe;
using test::frame;
using Strings = std::vector<std::string>;

std::string answer(const std::string &sn, int seq) {
  return R"({"sn":")" + sn + R"(","seq":)" + std::to_string(seq) + R"(,"cmd":"setAck"})";
}

// Blocks come in the order of the calls, across parsers and both kinds of background parse, on
// the thread that drains; a parser's chunks keep joining in its own stream; a parser dropped
// while its chunks wait is kept alive by them; callbacks run on the worker.
TEST(ParserThreads, BlocksArriveInCallOrderOnTheDrainingThread) {
  const auto mainThread = std::this_thread::get_id();
  std::atomic<bool> callbackOnWorker{false};
  CommandResponseCallbackCache::shared().insertCallback(
      "async-a", Cmd::SetAck, 2, [&](const std::string &, Cmd, std::int64_t, const auto &) {
        callbackOnWorker = std::this_thread::get_id() != mainThread;
      });

  Strings delivered; // touched by the blocks only, all on this thread
  const auto block = [&](std::string tag) {
    return [&, tag](const Parser::Results &results) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      std::string line = tag + ":";
      for (const auto &text : describe(results)) {
        line += " " + text;
      }
      delivered.push_back(line);
    };
  };
  testing::internal::CaptureStdout(); // the cut frame is logged
  Parser a;
  auto b = std::make_unique<Parser>();
  const std::string cut = frame(answer("async-a", 2));
  a.parseAsync(frame(answer("async-a", 1)) + cut.substr(0, 10), block("a1"));
  b->parseAsync(frame(answer("async-b", 1)), block("b1"));
  a.parseAsync(cut.substr(10), block("a2"));
  ProtocolParser::parseAsync(boost::json::parse(answer("async-p", 1)).as_object(),
                             [&](const auto &content) {
                               EXPECT_EQ(std::this_thread::get_id(), mainThread);
                               delivered.push_back("p: " + content->baseContent->sn.value_or("?"));
                             });
  b->parseAsync("", block("b2"));
  b->parseAsync(frame(answer("async-b", 2)), block("b3"));
  b.reset();

  const bool done = test::drainUntil([&] { return delivered.size() == 6; });
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(done) << testing::PrintToString(delivered);
  EXPECT_EQ(delivered,
            (Strings{"a1: async-a SetAck 1", "b1: async-b SetAck 1", "a2: async-a SetAck 2",
                     "p: async-p", "b2:", "b3: async-b SetAck 2"}));
  EXPECT_TRUE(callbackOnWorker);
}

// Nothing a task raises stops the worker: neither an exception of the library's own task type
// nor one of another type.
TEST(ParserThreads, AThrowingTaskDoesNotStopTheWorker) {
  testing::internal::CaptureStdout();
  detail::BackgroundWorker::post([] { throw std::runtime_error("task failed"); });
  detail::BackgroundWorker::post([] { throw 42; });
  std::atomic<bool> ran{false};
  Parser parser;
  parser.parseAsync(frame(answer("throwing-1", 1)),
                    [&](const Parser::Results &results) { ran = results.size() == 1; });
  const bool done = test::drainUntil([&] { return ran.load(); });
  const auto lines = test::capturedLines(testing::internal::GetCapturedStdout());
  ASSERT_TRUE(done);
  EXPECT_EQ(lines, (Strings{"std::runtime_error: task failed", "unknown exception"}));
}

// Eight threads feed a parser each, in chunks cut at random, with answers plain and enveloped,
// while another thread registers the callbacks for them. Every parser reads its own stream
// whole and in order, and no registration is lost or run twice: a second delivery after the
// threads have finished runs exactly those that the first one came too early for.
TEST(ParserThreads, EightStreamsAndARegistrarAtOnce) {
  constexpr int kFeeders = 8;
  constexpr int kMessages = 120;
  std::vector<std::string> streams(kFeeders);
  std::vector<Strings> expected(kFeeders);
  for (int t = 0; t < kFeeders; ++t) {
    const std::string sn = "feed-" + std::to_string(t);
    for (int seq = 0; seq < kMessages; ++seq) {
      const std::string body = answer(sn, seq);
      streams[t] += seq % 4 == 0 ? Util::encode(body, ProtocolVersion::V2) : frame(body);
      expected[t].push_back(sn + " SetAck " + std::to_string(seq));
    }
  }
  const auto runs = std::make_unique<std::atomic<int>[]>(kFeeders * kMessages);
  const auto registerAll = [&] {
    for (int seq = 0; seq < kMessages; ++seq) {
      for (int t = 0; t < kFeeders; ++t) {
        CommandResponseCallbackCache::shared().insertCallback(
            "feed-" + std::to_string(t), Cmd::SetAck, seq,
            [&runs, at = t * kMessages + seq](const std::string &, Cmd, std::int64_t,
                                              const auto &) { runs[at].fetch_add(1); });
      }
    }
  };
  const auto feed = [&](int t, unsigned seed) {
    Parser parser;
    Strings seen;
    std::minstd_rand random(seed);
    const std::string &stream = streams[t];
    for (std::size_t from = 0; from < stream.size();) {
      const std::size_t length = random() % 97;
      for (auto &text : describe(parser.parse(std::string_view(stream).substr(from, length)))) {
        seen.push_back(std::move(text));
      }
      from += length;
    }
    return seen;
  };

  testing::internal::CaptureStdout(); // frames cut by the chunks are logged
  std::vector<Strings> seen(kFeeders);
  std::vector<std::thread> threads;
  threads.emplace_back(registerAll);
  for (int t = 0; t < kFeeders; ++t) {
    threads.emplace_back([&, t] { seen[t] = feed(t, 100u + static_cast<unsigned>(t)); });
  }
  for (auto &thread : threads) {
    thread.join();
  }
  for (int t = 0; t < kFeeders; ++t) {
    EXPECT_EQ(seen[t], expected[t]) << "stream " << t;
    feed(t, 7u);
  }
  testing::internal::GetCapturedStdout();
  for (int at = 0; at < kFeeders * kMessages; ++at) {
    ASSERT_EQ(runs[at].load(), 1) << "stream " << at / kMessages << ", seq " << at % kMessages;
  }
}

// An installed dispatcher takes over: it is handed the blocks that waited, in order, before the
// later ones. Run in a child process, since a dispatcher is installed for good.
TEST(ParserThreads, AnInstalledDispatcherReceivesTheBlocksInOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<MainThread::Task> loop; // the app's run loop
    Strings delivered;
    Parser parser;
    const auto block = [&](std::string tag) {
      return [&, tag](const Parser::Results &results) {
        delivered.push_back(tag + " " + std::to_string(results.size()));
      };
    };
    parser.parseAsync(frame(answer("dispatch-1", 1)), block("before"));
    parser.parseAsync(frame(answer("dispatch-1", 2)) + frame(answer("dispatch-1", 3)),
                      block("before"));
    // The worker runs its tasks in order: once this one has run, both blocks wait in the
    // default queue.
    std::atomic<bool> posted{false};
    detail::BackgroundWorker::post([&] { posted = true; });
    while (!posted) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    MainThread::installDispatcher([&](MainThread::Task task) {
      {
        const std::lock_guard lock(mutex);
        loop.push_back(std::move(task));
      }
      ready.notify_one();
    });
    parser.parseAsync(frame(answer("dispatch-1", 4)), block("after"));
    bool refused = false;
    try {
      MainThread::installDispatcher([](MainThread::Task) {});
    } catch (const std::logic_error &) {
      refused = true;
    }
    const bool drainedNothing = MainThread::drain() == 0;
    for (std::size_t next = 0; next < 3; ++next) {
      std::unique_lock lock(mutex);
      if (!ready.wait_for(lock, std::chrono::seconds(30), [&] { return loop.size() > next; })) {
        std::exit(2);
      }
      auto task = loop[next];
      lock.unlock();
      task();
    }
    const bool inOrder = delivered == Strings{"before 1", "before 2", "after 1"};
    if (!(inOrder && refused && drainedNothing)) {
      std::fprintf(stderr, "delivered %s, second install refused %d, drain ran nothing %d\n",
                   testing::PrintToString(delivered).c_str(), refused, drainedNothing);
      std::exit(1);
    }
    std::exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace vaxo

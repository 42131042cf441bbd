/*
 * Checks the cache that pairs an answer with the callback waiting for it, found by serial, command
 * and sequence number. A registration is taken out before its callback runs and is put back only
 * if the callback throws and nothing new was registered under the key meanwhile. Most of the tests
 * follow from that order: one run per registration, registering again from inside a callback, and
 * delivery from inside a callback. Later deliveries of the same answer serve to show what is still
 * registered.
 */
#include <vaxo/sdk/command_response_callback_cache.hpp>

#include "support/answer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vaxo {
namespace {

using test::answerOf;

// The cache is one per process: every test uses serials of its own.
class CommandResponseCallbackCacheTest : public testing::Test {
protected:
  CommandResponseCallbackCache &cache = CommandResponseCallbackCache::shared();

  // A callback that counts its runs.
  CommandResponseCallbackCache::Callback counter(int &runs) {
    // Holds the counter by reference while the cache outlives the test, so an entry must be
    // consumed or replaced before its counter goes out of scope.
    return [&runs](const std::string &, Cmd, std::int64_t, const auto &) { ++runs; };
  }
};

TEST_F(CommandResponseCallbackCacheTest, RunsOnceWithTheAnswer) {
  const auto answer = answerOf("once-1", Cmd::SetAck, 815);
  int runs = 0;
  cache.insertCallback("once-1", Cmd::SetAck, 815,
                       [&](const std::string &sn, Cmd cmd, std::int64_t seq, const auto &result) {
                         ++runs;
                         EXPECT_EQ(sn, "once-1");
                         EXPECT_EQ(cmd, Cmd::SetAck);
                         EXPECT_EQ(seq, 815);
                         EXPECT_EQ(result, answer);
                       });
  cache.invokeCallback(answer);
  // A new answer object with the same three parts finds nothing, so it is the key that was used up
  // and not the particular object.
  cache.invokeCallback(answerOf("once-1", Cmd::SetAck, 815));
  EXPECT_EQ(runs, 1);
}

TEST_F(CommandResponseCallbackCacheTest, ASecondRegistrationReplacesTheFirst) {
  int first = 0;
  int second = 0;
  cache.insertCallback("replace-1", Cmd::GetAck, 7, counter(first));
  cache.insertCallback("replace-1", Cmd::GetAck, 7, counter(second));
  cache.invokeCallback(answerOf("replace-1", Cmd::GetAck, 7));
  // The second delivery would run the first callback if it had been kept behind its replacement.
  cache.invokeCallback(answerOf("replace-1", Cmd::GetAck, 7));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// Each pair differs in one part of the key, or joins its parts into the same text.
TEST_F(CommandResponseCallbackCacheTest, KeysMatchOnAllThreePartsExactly) {
  struct Key {
    const char *sn;
    Cmd cmd;
    std::int64_t seq;
  };
  struct Case {
    const char *what;
    Key registered;
    Key delivered;
  };
  // The last rows catch a key made by joining text: "key-71" with 2 and "key-7" with 12 would both
  // end up as "key-712".
  const Case cases[] = {
      {"request name, not its answer", {"key-1", Cmd::Get, 1}, {"key-1", Cmd::GetAck, 1}},
      {"another answer", {"key-2", Cmd::SetAck, 1}, {"key-2", Cmd::GetAck, 1}},
      {"another sequence number", {"key-3", Cmd::GetAck, 1}, {"key-3", Cmd::GetAck, -1}},
      {"another serial", {"key-4", Cmd::GetAck, 1}, {"KEY-4", Cmd::GetAck, 1}},
      {"command and number run together",
       {"key-5", Cmd::AddTimer2, 5},
       {"key-5", Cmd::AddTimer, 25}},
      {"serial and command run together", {"key-6G", Cmd::Timeout, 1}, {"key-6", Cmd::GetAck, 1}},
      {"serial and number run together",
       {"key-71", Cmd::LoginAck, 2},
       {"key-7", Cmd::LoginAck, 12}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    int registered = 0;
    int delivered = 0;
    // Both keys are registered before either answer arrives. If they collided, the second would
    // replace the first, and the delivery of the first answer below would leave its counter at 0.
    cache.insertCallback(c.registered.sn, c.registered.cmd, c.registered.seq, counter(registered));
    cache.insertCallback(c.delivered.sn, c.delivered.cmd, c.delivered.seq, counter(delivered));
    cache.invokeCallback(answerOf(c.delivered.sn, c.delivered.cmd, c.delivered.seq));
    EXPECT_EQ(registered, 0);
    EXPECT_EQ(delivered, 1);
    cache.invokeCallback(answerOf(c.registered.sn, c.registered.cmd, c.registered.seq));
    EXPECT_EQ(registered, 1);
  }
}

TEST_F(CommandResponseCallbackCacheTest, AnswersWithoutAFullKeyRunNothing) {
  int runs = 0;
  cache.insertCallback("partial-1", Cmd::GetAck, 3, counter(runs));
  EXPECT_NO_THROW(cache.invokeCallback(nullptr));
  EXPECT_NO_THROW(cache.invokeCallback(answerOf(std::nullopt, Cmd::GetAck, 3))); // no views
  EXPECT_NO_THROW(cache.invokeCallback(answerOf("partial-1", std::nullopt, 3)));
  EXPECT_NO_THROW(cache.invokeCallback(answerOf("partial-1", Cmd::GetAck, std::nullopt)));
  EXPECT_EQ(runs, 0);
  // The registration outlived the four incomplete deliveries, so they neither ran nor removed it.
  cache.invokeCallback(answerOf("partial-1", Cmd::GetAck, 3));
  EXPECT_EQ(runs, 1);
}

TEST_F(CommandResponseCallbackCacheTest, AThrowingCallbackStaysRegistered) {
  int runs = 0;
  cache.insertCallback("throw-1", Cmd::GetAck, 1,
                       [&](const std::string &, Cmd, std::int64_t, const auto &) {
                         // Throws on the first run only. The second delivery runs it again and
                         // uses it up, and the third finds nothing, which makes two runs.
                         if (++runs == 1) {
                           throw std::runtime_error("not yet");
                         }
                       });
  const auto answer = answerOf("throw-1", Cmd::GetAck, 1);
  EXPECT_THROW(cache.invokeCallback(answer), std::runtime_error);
  cache.invokeCallback(answer);
  cache.invokeCallback(answer);
  EXPECT_EQ(runs, 2);
}

TEST_F(CommandResponseCallbackCacheTest, ARegistrationMadeWhileACallbackThrowsWins) {
  int replacement = 0;
  int thrower = 0;
  cache.insertCallback("throw-2", Cmd::GetAck, 1,
                       [&](const std::string &sn, Cmd cmd, std::int64_t seq, const auto &) {
                         ++thrower;
                         // The new entry takes the key while this callback is still running, so
                         // the throw that follows must not put the old callback back over it.
                         cache.insertCallback(sn, cmd, seq, counter(replacement));
                         throw std::runtime_error("replaced");
                       });
  const auto answer = answerOf("throw-2", Cmd::GetAck, 1);
  EXPECT_THROW(cache.invokeCallback(answer), std::runtime_error);
  // The first of these runs the replacement and the second finds nothing, so each counter ends at
  // 1.
  cache.invokeCallback(answer);
  cache.invokeCallback(answer);
  EXPECT_EQ(thrower, 1);
  EXPECT_EQ(replacement, 1);
}

TEST_F(CommandResponseCallbackCacheTest, ACallbackMayRegisterUnderItsOwnKey) {
  std::vector<int> order;
  cache.insertCallback("again-1", Cmd::GetAck, 9,
                       [&](const std::string &sn, Cmd cmd, std::int64_t seq, const auto &) {
                         order.push_back(1);
                         // Removing the entry after the run instead of before would delete this
                         // new registration. The inner callback runs once the outer one is gone,
                         // but order belongs to the test and is still there.
                         cache.insertCallback(sn, cmd, seq,
                                              [&](const std::string &, Cmd, std::int64_t,
                                                  const auto &) { order.push_back(2); });
                       });
  const auto answer = answerOf("again-1", Cmd::GetAck, 9);
  cache.invokeCallback(answer);
  cache.invokeCallback(answer);
  cache.invokeCallback(answer);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The answer delivered again while its callback runs (here from inside it) finds nothing.
TEST_F(CommandResponseCallbackCacheTest, AnAnswerDeliveredDuringItsCallbackRunsItOnce) {
  int runs = 0;
  const auto answer = answerOf("nested-1", Cmd::GetAck, 4);
  cache.insertCallback("nested-1", Cmd::GetAck, 4,
                       [&](const std::string &, Cmd, std::int64_t, const auto &result) {
                         // The limit of 3 ends the recursion if the entry were still registered;
                         // the test then fails with 3 runs instead of recursing without end.
                         if (++runs < 3) {
                           cache.invokeCallback(result);
                         }
                       });
  cache.invokeCallback(answer);
  EXPECT_EQ(runs, 1);
}

TEST_F(CommandResponseCallbackCacheTest, AnEmptyCallbackIsRefused) {
  // nullptr makes an empty callback. It is refused at registration, so the delivery below finds no
  // entry that it could fail to call.
  EXPECT_THROW(cache.insertCallback("empty-1", Cmd::GetAck, 1, nullptr), std::invalid_argument);
  EXPECT_NO_THROW(cache.invokeCallback(answerOf("empty-1", Cmd::GetAck, 1)));
}

} // namespace
} // namespace vaxo

#pragma once

#include <vaxo/protocol/cmd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vaxo {

class ParserResult;

// One-shot callbacks for the answers to the app's commands. A callback is registered under the
// gateway serial, the command of the answer it waits for (GetAck for a "get": nothing maps a
// request to its answer) and the sequence number the command carried, and runs for the first
// result that matches all three.
//
// One object for the process, created on first use and never destroyed, so it may still be used
// while the process exits. Every member may be called from any thread at any time; one lock
// guards the map and is never held while a callback runs.
//
// The map has no size limit and no expiry: a callback whose answer never arrives stays
// registered, with everything it holds, for the life of the process.
class CommandResponseCallbackCache {
public:
  using Callback = std::function<void(const std::string &sn, Cmd cmd, std::int64_t seq,
                                      const std::shared_ptr<const ParserResult> &parseResult)>;

  static CommandResponseCallbackCache &shared();

  // Registers `callback`; one registered under the same key before is dropped and never runs.
  // Raises std::invalid_argument for an empty callback.
  void insertCallback(std::string_view sn, Cmd cmd, std::int64_t seq, Callback callback);

  // Runs, on the calling thread, the callback registered for the result's serial, command and
  // sequence number, and forgets it; passes silently over a null result, a result without base
  // information, serial, command or sequence number, and one without a registration.
  //
  // The callback is taken out of the map before it runs, so an answer delivered twice, even at
  // the same time on two threads, runs it once, and a callback may register again under its own
  // key without that registration being lost. When the callback raises, the exception leaves
  // this call and the callback is registered again for the next matching answer, unless a
  // registration under its key was made meanwhile.
  void invokeCallback(const std::shared_ptr<const ParserResult> &parseResult);

  CommandResponseCallbackCache(const CommandResponseCallbackCache &) = delete;
  CommandResponseCallbackCache &operator=(const CommandResponseCallbackCache &) = delete;

private:
  // The three parts kept apart, so that no two keys can run into one.
  struct Key {
    std::string sn;
    Cmd cmd;
    std::int64_t seq;
    bool operator==(const Key &) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key &key) const noexcept;
  };

  CommandResponseCallbackCache() = default;
  ~CommandResponseCallbackCache() = default;

  std::mutex mutex_;
  std::unordered_map<Key, Callback, KeyHash> callbacks_;
};

} // namespace vaxo

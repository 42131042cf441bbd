#include <vaxo/sdk/command_response_callback_cache.hpp>

#include <vaxo/sdk/parser_result.hpp>

#include <stdexcept>
#include <utility>

namespace vaxo {

std::size_t CommandResponseCallbackCache::KeyHash::operator()(const Key &key) const noexcept {
  std::size_t h = std::hash<std::string>{}(key.sn);
  h = h * 31u + static_cast<std::size_t>(ordinal(key.cmd));
  return h * 31u + std::hash<std::int64_t>{}(key.seq);
}

CommandResponseCallbackCache &CommandResponseCallbackCache::shared() {
  // Never destroyed: a thread still parsing while the process exits finds the map intact.
  static auto *const instance = new CommandResponseCallbackCache();
  return *instance;
}

void CommandResponseCallbackCache::insertCallback(std::string_view sn, Cmd cmd, std::int64_t seq,
                                                  Callback callback) {
  if (!callback) {
    throw std::invalid_argument("CommandResponseCallbackCache.insertCallback: empty callback");
  }
  Key key{std::string(sn), cmd, seq};
  Callback replaced; // destroyed after the lock is released: its captures may use the cache
  {
    const std::lock_guard lock(mutex_);
    const auto [it, inserted] = callbacks_.try_emplace(std::move(key), std::move(callback));
    if (!inserted) {
      replaced = std::exchange(it->second, std::move(callback));
    }
  }
}

void CommandResponseCallbackCache::invokeCallback(
    const std::shared_ptr<const ParserResult> &parseResult) {
  if (!parseResult || !parseResult->baseInfo) {
    return;
  }
  const BaseInfo &base = *parseResult->baseInfo;
  if (!base.sn || !base.cmd || !base.seq) {
    return;
  }
  const Key key{*base.sn, *base.cmd, *base.seq};
  decltype(callbacks_)::node_type entry;
  {
    const std::lock_guard lock(mutex_);
    entry = callbacks_.extract(key);
  }
  if (entry.empty()) {
    return;
  }
  try {
    entry.mapped()(*base.sn, *base.cmd, *base.seq, parseResult);
  } catch (...) {
    // The node goes back as it is, with no copy of the callback. A registration made while it
    // ran wins; the refused callback is destroyed after the lock is released, as its captures
    // may use the cache.
    decltype(entry) refused;
    {
      const std::lock_guard lock(mutex_);
      refused = std::move(callbacks_.insert(std::move(entry)).node);
    }
    throw;
  }
}

} // namespace vaxo

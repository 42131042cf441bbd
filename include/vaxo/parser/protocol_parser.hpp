#pragma once

#include <vaxo/protocol/protocol_content.hpp>

#include <boost/json/fwd.hpp>

#include <functional>
#include <memory>

namespace vaxo {

// Turns one received message, already cut from the stream and opened from any envelope, into
// its frozen content. Holds no state, so it may be called from any thread.
struct ProtocolParser {
  ProtocolParser() = delete;

  using Block = std::function<void(const std::shared_ptr<const ProtocolContent> &content)>;

  // Runs the four decoders of ProtocolContent in the order base information, output devices,
  // input devices, timers, then freezes the content. Catches nothing: an error of a decoder
  // leaves the call and no content is returned. What the content holds counts against the
  // memory bound of one call of the receive path (16 MiB, see Parser::kMaxBytesPerCall), past
  // which std::length_error is raised.
  static std::shared_ptr<const ProtocolContent> parse(const boost::json::object &jsonObject);

  // Parses the object on the library's background worker, which serves every background parse
  // of the process one after another, and then calls `block` once with the content on the main
  // thread (see vaxo::MainThread). Logs "Parser.parse begin: " on the worker before parsing and
  // "Parser.parse done: " on the main thread after `block` has returned, each followed by the
  // task's name. When the parse raises, the error is written as the exception line on the
  // worker and `block` is not called. Returns at once; raises std::invalid_argument for an
  // empty block, std::system_error when the worker cannot be started.
  static void parseAsync(boost::json::object jsonObject, Block block);
};

} // namespace vaxo

#pragma once

#include <vaxo/protocol/protocol_content.hpp>

#include <boost/json/fwd.hpp>

#include <memory>

namespace vaxo {

// Turns one received message, already cut from the stream and opened from any envelope, into
// its frozen content. Holds no state, so it may be called from any thread.
struct ProtocolParser {
  ProtocolParser() = delete;

  // Runs the four decoders of ProtocolContent in the order base information, output devices,
  // input devices, timers, then freezes the content. Catches nothing: an error of a decoder
  // leaves the call and no content is returned.
  static std::shared_ptr<const ProtocolContent> parse(const boost::json::object &jsonObject);
};

} // namespace vaxo

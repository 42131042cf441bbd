#pragma once

#include <vaxo/protocol/protocol_content.hpp>

#include <boost/json/fwd.hpp>

#include <cstddef>
#include <functional>
#include <memory>

namespace vaxo {

// Turns one received message, already cut from the stream and opened from any envelope, into
// its frozen content. Holds no state, so it may be called from any thread.
struct ProtocolParser {
  ProtocolParser() = delete;

  using Block = std::function<void(const std::shared_ptr<const ProtocolContent> &content)>;

  // The memory one message may take once read: the records of its content and every result
  // view built from it (ParserResult), each copy of the serial and each lookup table included.
  // Not counted are the frame's text and JSON tree, and the masks and numbers read straight
  // from the text, which take at most a few times the bytes that spell them. A full gateway
  // answer is a few KiB of text and takes some tens of KiB here (a report of 1.2 KiB over
  // seven device types takes 25 KB), so real answers pass with a hundred times to spare; without a
  // bound, a hostile frame within the splitter's 1 MiB cap could ask for gigabytes, since a few
  // bytes of mask stand for many appliances, an empty list for a whole record, and every result
  // carries the serial.
  static constexpr std::size_t kMaxMessageBytes = std::size_t{16} << 20;

  // Runs the four decoders of ProtocolContent in the order base information, output devices,
  // input devices, timers, then freezes the content. Catches nothing: an error of a decoder
  // leaves the call and no content is returned. Every record list counts against
  // kMaxMessageBytes, past which std::length_error is raised.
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

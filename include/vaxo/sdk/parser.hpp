#pragma once

#include <vaxo/sdk/parser_result.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo {

class StickPackageHandler;

// The entry of the receive path: one per connection, fed every chunk the connection receives, in
// order. It cuts the stream into messages (joining what one chunk leaves unfinished with the
// next), opens V2 messages from their L1 envelope, turns each message into a frozen
// ParserResult and runs the response callback registered for it
// (CommandResponseCallbackCache). A new connection needs a new parser, so that the tail of the
// old stream is not joined with the new one.
//
// By "protocolVersion": none or 1, the message is read as it is; 2, it is opened from its L1
// envelope first (the secrets must have been configured); 3, it is dropped silently; any other
// value is logged and dropped. A V2 message that cannot be opened, or whose opened text is not
// a message, is dropped with its exception line and the log line
// "controllerProtocolParse : L1Data解密失败 : " followed by the text opened, empty when none.
//
// One bad message costs only itself: a "protocolVersion" that is no integer, a message that
// fails to decode, and one that would pass the call's memory bounds (kMaxBytesPerCall, below)
// are written as their exception line and a log line naming the serial,
// command and sequence number, and skipped; what a skipped message had taken is given back, and
// the other messages of the chunk are read as usual. A callback that raises is logged the same
// way; its message's result stays in the list and the callback stays registered for the next
// matching answer.
//
// parse and parseAsync may be called from any thread, also on one parser at the same time:
// each chunk is appended to the stream whole. Mixing the two forms on one parser can reorder
// its chunks, though: a chunk passed to parseAsync is appended when the worker reaches it, so a
// chunk passed to parse later may be appended first. Keep to one form per connection.
class Parser {
public:
  using Results = std::vector<std::shared_ptr<const ParserResult>>;
  using Block = std::function<void(const Results &results)>;

  // The memory one call may take to read its messages: everything it returns (the results and
  // all their views, every copy of the serial included) together with the content of the message
  // being read. The same bounds hold for one block of parseAsync; ProtocolParser::parse and a
  // view an app builds itself take at most kMaxBytesPerCall. Not counted are the frames' text
  // and JSON trees (see StickPackageHandler) and passing buffers of a few bytes per byte read.
  //
  // The rule: one message may take at most kMaxBytesPerCall, and one call at most
  // kMaxBytesPerCall plus kMaxBytesPerFrameByte for each byte of the frames it has read so far,
  // plus the list of results itself (16 bytes a frame). A message that takes at most
  // kMaxBytesPerFrameByte per byte of its frame therefore always comes out, whatever else its
  // chunk holds and however the stream is cut. A message that does not come out gives back what
  // it took, but not the room it filled: the call's bound shrinks by that, so that hostile
  // messages cannot fill the same room one after another, and a chunk costs work in proportion
  // to its size.
  //
  // Why these figures: ordinary answers take 28 to 50 bytes per byte of their frame while they
  // are read (a full answer of 9 KB from a well-stocked gateway, 184 appliances over 12 device
  // types, 64 triggers and 128 timers, 46; a relay's reply 49; a report of three relays 48; a
  // bare "getAck" 28), so they always pass, however many share a chunk. Infrared answers take
  // more, as every appliance carries every value of its type (78 bytes per byte for 8
  // appliances of 16 values, 510 for 64 of 64): they draw on the 16 MiB. Without a bound, a
  // hostile chunk of a few hundred KB could ask for gigabytes: a few bytes of mask stand for many
  // appliances, every infrared value is a view of its own (an answer of 1,258 bytes asks for
  // 13,000 bytes per byte, so at most one of them fits in each 16 MiB of allowance), and every
  // result carries the serial.
  static constexpr std::size_t kMaxBytesPerCall = std::size_t{16} << 20;
  static constexpr std::size_t kMaxBytesPerFrameByte = 64;

  Parser();
  ~Parser();
  Parser(const Parser &) = delete;
  Parser &operator=(const Parser &) = delete;

  // The results of the messages this chunk completes, in stream order, on the calling thread;
  // their callbacks run on this thread before the call returns, each before the next message
  // is read. Bad input never raises; only a lack of memory does.
  Results parse(std::string_view message);

  // Parses the chunk on the library's background worker, which serves every background parse of
  // the process one after another in the order of the calls (response callbacks run there),
  // then calls `block` once on the main thread (see vaxo::MainThread) with the results, also
  // when there are none (only a lack of memory on the worker, written there as the exception
  // line, leaves it uncalled). Blocks are delivered in the order of the calls, across all
  // parsers.
  // Returns at once; the parser may be destroyed meanwhile, as the queued work keeps what it
  // needs. Raises std::invalid_argument for an empty block, std::system_error when the worker
  // cannot be started.
  void parseAsync(std::string message, Block block);

private:
  // Shared with the chunks still queued for the worker.
  std::shared_ptr<StickPackageHandler> stickPackageHandler_;
};

} // namespace vaxo

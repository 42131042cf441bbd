#pragma once

#include <vaxo/sdk/parser_result.hpp>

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
// fails to decode, and one whose content and results would take more than
// ProtocolParser::kMaxMessageBytes are written as their exception line and a log line naming
// the serial, command and sequence number, and skipped; the other messages of the chunk are
// read as usual. A
// callback that raises is logged the same way; its message's result stays in the list and the
// callback stays registered for the next matching answer.
//
// parse and parseAsync may be called from any thread, also on one parser at the same time:
// each chunk is appended to the stream whole. Mixing the two forms on one parser can reorder
// its chunks, though: a chunk passed to parseAsync is appended when the worker reaches it, so a
// chunk passed to parse later may be appended first. Keep to one form per connection.
class Parser {
public:
  using Results = std::vector<std::shared_ptr<const ParserResult>>;
  using Block = std::function<void(const Results &results)>;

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

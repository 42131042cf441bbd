#include <vaxo/parser/protocol_parser.hpp>

#include <vaxo/kit/vaxo_logger.hpp>

#include "kit/byte_budget.hpp"
#include "kit/executor.hpp"
#include "parser/content_decoding.hpp"

#include <boost/json/object.hpp>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace vaxo {

std::shared_ptr<const ProtocolContent>
ProtocolParser::parse(const boost::json::object &jsonObject) {
  // One call, one bound of its own, as for Parser::parse.
  detail::ByteBudget budget;
  const detail::ChargeScope scope(budget, detail::kBytesPerCall);
  return detail::decodeContent(jsonObject);
}

void ProtocolParser::parseAsync(boost::json::object jsonObject, Block block) {
  if (!block) {
    throw std::invalid_argument("ProtocolParser.parseAsync: empty block");
  }
  // Numbered so that the begin and done lines of one call can be paired in the log.
  static std::atomic<std::uint64_t> calls{0};
  const std::string task = "ProtocolParser.parseAsync #" + std::to_string(++calls);
  detail::BackgroundWorker::post(
      [task, object = std::move(jsonObject), block = std::move(block)]() mutable {
        VaxoLogger::d("Parser.parse begin: " + task + " on the background worker");
        auto content = parse(object);
        detail::MainThreadQueue::post(
            [task = std::move(task), content = std::move(content), block = std::move(block)] {
              block(content);
              VaxoLogger::d("Parser.parse done: " + task + " on the main thread");
            });
      });
}

} // namespace vaxo

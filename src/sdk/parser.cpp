#include <vaxo/sdk/parser.hpp>

#include <vaxo/crypto/l1_data_cryptor.hpp>
#include <vaxo/kit/vaxo_logger.hpp>
#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/protocol/protocol_key.hpp>
#include <vaxo/protocol/protocol_version.hpp>
#include <vaxo/sdk/command_response_callback_cache.hpp>

#include "kit/byte_budget.hpp"
#include "kit/exception_line.hpp"
#include "kit/executor.hpp"
#include "kit/json_reader.hpp"
#include "kit/local_time.hpp"
#include "kit/log_format.hpp"
#include "kit/logger_line.hpp"
#include "parser/content_decoding.hpp"
#include "parser/split_frames.hpp"
#include "sdk/message_reading.hpp"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/serializer.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace vaxo {

static_assert(Parser::kMaxBytesPerCall == detail::kBytesPerCall);
static_assert(Parser::kMaxBytesPerFrameByte == detail::kBytesPerFrameByte);

namespace {

constexpr std::string_view kInvalidVersionLine = "controllerProtocolParse : protocolVersion无效 : ";
constexpr std::string_view kL1FailedLine = "controllerProtocolParse : L1Data解密失败 : ";
constexpr std::string_view kSkippedLine = "controllerProtocolParse : message skipped : ";
constexpr std::string_view kCallbackFailedLine =
    "controllerProtocolParse : response callback failed : ";

// A value of a message as the skip lines show it: its JSON text, so that a line break in a
// serial cannot split the line, cut short when long.
std::string fieldText(const boost::json::value *value) {
  if (value == nullptr) {
    return "none";
  }
  // Written in pieces through one small buffer: the value may be a serial of a megabyte, of
  // which the line shows the first bytes and counts the rest.
  constexpr std::size_t kShown = 64;
  char buffer[256];
  boost::json::serializer serializer;
  serializer.reset(value);
  const std::string shown(serializer.read(buffer, kShown));
  std::size_t size = shown.size();
  while (!serializer.done()) {
    size += serializer.read(buffer, sizeof buffer).size();
  }
  return detail::LogFormat::echo(shown, size);
}

std::string identityLine(std::string_view prefix, const boost::json::value *sn,
                         const boost::json::value *cmd, const boost::json::value *seq) {
  std::string line(prefix);
  line += "sn=";
  line += fieldText(sn);
  line += ", cmd=";
  line += fieldText(cmd);
  line += ", seq=";
  line += fieldText(seq);
  return line;
}

// Written only inside a catch block, after the exception line.
void logSkipped(const boost::json::object &message) noexcept {
  try {
    detail::printCurrentExceptionLine();
    VaxoLogger::d(identityLine(kSkippedLine, message.if_contains(raw(ProtocolKey::Sn)),
                               message.if_contains(raw(ProtocolKey::Cmd)),
                               message.if_contains(raw(ProtocolKey::Seq))));
  } catch (...) {
    // No memory for the lines: the message is skipped all the same.
  }
}

void logCallbackFailed(const BaseInfo &base) noexcept {
  try {
    detail::printCurrentExceptionLine();
    std::optional<boost::json::value> sn, cmd, seq;
    if (base.sn) {
      sn.emplace(*base.sn);
    }
    if (base.cmd) {
      cmd.emplace(raw(*base.cmd));
    }
    if (base.seq) {
      seq.emplace(*base.seq);
    }
    const auto pointer = [](const auto &value) { return value ? &*value : nullptr; };
    VaxoLogger::d(identityLine(kCallbackFailedLine, pointer(sn), pointer(cmd), pointer(seq)));
  } catch (...) {
  }
}

// The line of an envelope that does not open to a message, with the opened text whole. The text
// may be most of a megabyte: the line is assembled once, in place, from text that opening made
// valid UTF-8 already.
void logL1Failure(std::string_view opened) noexcept {
  try {
    std::string line;
    line.reserve(64 + kL1FailedLine.size() + opened.size());
    detail::appendLoggerLineStart(line);
    line.append(kL1FailedLine).append(opened) += '\n';
    detail::LogFormat::writeLines(line);
  } catch (...) {
    // No memory for the line: the message is dropped all the same.
  }
}

// A V2 message: the command inside its L1 envelope. An envelope that cannot be opened, and an
// opened text that is not a message, drop the message with the text opened so far, whole: the
// line is written once per message, and the frame cap bounds it.
std::shared_ptr<const ProtocolContent> openEnvelope(const boost::json::object &envelope) {
  std::string opened;
  // Declared after the text, so that its charge is given back once the failure line is written.
  detail::ChargedBlock openedCharge;
  try {
    opened = L1DataCryptor::decode(envelope);
    openedCharge.charge(detail::ByteBudget::copyBytes(opened));
    // The opened message is only read, and dies with this call: stack storage spares the heap
    // most of its allocations, and what the tree and the parser's stack take beyond that is
    // charged like the content.
    unsigned char buffer[8192];
    detail::ChargedResource charged(*detail::ChargeScope::current());
    boost::json::monotonic_resource storage(buffer, sizeof buffer, &charged);
    return detail::decodeContent(detail::JsonReader::parseObject(
        opened, "the text opened from the L1 envelope", &storage, &charged));
  } catch (...) {
    detail::printCurrentExceptionLine();
    logL1Failure(opened);
    return nullptr;
  }
}

// The content of one message, or nothing when it is dropped. Raises for a "protocolVersion"
// that is no 32-bit integer and for a plain message that fails to decode.
std::shared_ptr<const ProtocolContent> classify(const boost::json::object &message) {
  const auto version =
      detail::JsonReader::read<std::int32_t>(message, ProtocolKey::ProtocolVersion);
  if (!version || *version == raw(ProtocolVersion::V1)) {
    return detail::decodeContent(message);
  }
  if (*version == raw(ProtocolVersion::V3)) {
    return nullptr;
  }
  if (*version == raw(ProtocolVersion::V2)) {
    return openEnvelope(message);
  }
  VaxoLogger::d(detail::LogFormat::join(kInvalidVersionLine, std::to_string(*version)));
  return nullptr;
}

// The result of one message, charged to `budget`; nothing when the message is dropped or
// skipped, and then all it had charged is given back by the accounts that took it.
std::shared_ptr<const ParserResult> readMessage(const boost::json::object &message,
                                                detail::ByteBudget &budget) {
  // One message may take no more than one call may take before it has read anything.
  detail::ChargeScope whole(budget, Parser::kMaxBytesPerCall);
  try {
    std::shared_ptr<const ParserResult> result;
    {
      // What the content costs is given back once it dies, when the result is built.
      const detail::ChargeScope reading(whole);
      const auto content = classify(message);
      if (!content) {
        return nullptr;
      }
      detail::ChargeScope kept(whole);
      result = ParserResult(*content).freezeSelf();
      kept.keep();
    }
    whole.keep();
    return result;
  } catch (...) {
    logSkipped(message);
    return nullptr;
  }
}

} // namespace

namespace detail {

Parser::Results readMessages(const std::vector<SplitFrame> &frames, ByteBudget &budget) {
  using Slot = Parser::Results::value_type;
  Parser::Results results;
  {
    // The list holds a slot for every frame and pays for itself: the bound grows by what it
    // takes, so a chunk of many small messages never finds it refused.
    const std::size_t listBytes =
        ByteBudget::blockBytes(saturatingProduct(frames.size(), sizeof(Slot)));
    budget.allow(listBytes);
    ChargeScope list(budget);
    list.charge(listBytes);
    results.reserve(frames.size());
    list.keep();
  }
  auto &callbacks = CommandResponseCallbackCache::shared();
  for (const auto &frame : frames) {
    // Each frame read lets the call take more, at least what an ordinary message of its size
    // takes, so that no such message is refused for what shares its chunk.
    budget.allow(saturatingProduct(frame.bytes, kBytesPerFrameByte));
    auto result = readMessage(frame.object, budget);
    if (!result) {
      continue;
    }
    // Outside any account: what a callback builds is the app's own.
    try {
      callbacks.invokeCallback(result);
    } catch (...) {
      logCallbackFailed(*result->baseInfo);
    }
    results.push_back(std::move(result));
  }
  return results;
}

} // namespace detail

namespace {

Parser::Results parseChunk(StickPackageHandler &handler, std::string_view chunk) {
  // One chunk is read at one moment: its log lines and the weekdays of its timers share one
  // reading of the time zone.
  const detail::LocalTime::ZoneReading zone;
  const auto frames = detail::splitFrames(handler, chunk);
  // Every message the chunk completes, and all that the call returns, share one bound.
  detail::ByteBudget budget(Parser::kMaxBytesPerCall);
  return detail::readMessages(frames, budget);
}

} // namespace

Parser::Parser() : stickPackageHandler_(std::make_shared<StickPackageHandler>()) {}

Parser::~Parser() = default;

Parser::Results Parser::parse(std::string_view message) {
  return parseChunk(*stickPackageHandler_, message);
}

void Parser::parseAsync(std::string message, Block block) {
  if (!block) {
    throw std::invalid_argument("Parser.parseAsync: empty block");
  }
  detail::BackgroundWorker::post([handler = stickPackageHandler_, message = std::move(message),
                                  block = std::move(block)]() mutable {
    auto results = parseChunk(*handler, message);
    detail::MainThreadQueue::post(
        [results = std::move(results), block = std::move(block)] { block(results); });
  });
}

} // namespace vaxo

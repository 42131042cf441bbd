#include <vaxo/sdk/parser_result.hpp>

#include <vaxo/parser/protocol_parser.hpp>

#include "kit/byte_budget.hpp"
#include "kit/freeze.hpp"
#include "kit/local_time.hpp"

#include <utility>

namespace vaxo {

namespace {

void build(ParserResult &result, const ProtocolContent &paraContent, detail::ByteBudget &budget) {
  const auto &base = paraContent.baseContent;
  if (!base || !base->sn) {
    return;
  }
  const std::string &sn = *base->sn;
  result.baseInfo.emplace(*base);
  if (paraContent.outputDevContent) {
    result.controllableDeviceInfo.emplace(sn, *paraContent.outputDevContent, budget);
  }
  if (paraContent.inputDevContent) {
    result.detectableDeviceInfo.emplace(sn, *paraContent.inputDevContent, budget);
  }
  if (paraContent.timerContent) {
    // Every timer of the message shows its weekdays in one zone, read once.
    const detail::LocalTime::ZoneReading zone;
    result.timerInfo.emplace(*paraContent.timerContent, budget);
  }
}

} // namespace

ParserResult::ParserResult(const ProtocolContent &paraContent) {
  detail::ByteBudget budget(ProtocolParser::kMaxMessageBytes);
  build(*this, paraContent, budget);
}

ParserResult::ParserResult(const ProtocolContent &paraContent, detail::ByteBudget &budget) {
  build(*this, paraContent, budget);
}

std::shared_ptr<const ParserResult> ParserResult::freezeSelf() && {
  return freeze(std::move(*this));
}

} // namespace vaxo

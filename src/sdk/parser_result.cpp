#include <vaxo/sdk/parser_result.hpp>

#include "kit/byte_budget.hpp"
#include "kit/freeze.hpp"
#include "kit/local_time.hpp"

#include <utility>

namespace vaxo {

// The views charge what they build to the budget of the call that reads the message, or to one
// of their own.
ParserResult::ParserResult(const ProtocolContent &paraContent) {
  const detail::BudgetScope scope;
  const auto &base = paraContent.baseContent;
  if (!base || !base->sn) {
    return;
  }
  const std::string &sn = *base->sn;
  baseInfo.emplace(*base);
  if (paraContent.outputDevContent) {
    controllableDeviceInfo.emplace(sn, *paraContent.outputDevContent);
  }
  if (paraContent.inputDevContent) {
    detectableDeviceInfo.emplace(sn, *paraContent.inputDevContent);
  }
  if (paraContent.timerContent) {
    // Every timer of the message shows its weekdays in one zone, read once.
    const detail::LocalTime::ZoneReading zone;
    timerInfo.emplace(*paraContent.timerContent);
  }
}

// Callable only on an rvalue, since the result's contents are moved out.
std::shared_ptr<const ParserResult> ParserResult::freezeSelf() && {
  return freeze(std::move(*this));
}

} // namespace vaxo

/*
 * Splits one decoded message into optional sections, each filled only when the content carries it.
 * The parser freezes the finished result before passing it to callbacks.
 */
#include <vaxo/sdk/parser_result.hpp>

#include "kit/freeze.hpp"
#include "kit/local_time.hpp"

#include <utility>

namespace vaxo {

ParserResult::ParserResult(const ProtocolContent &paraContent) {
  const auto &base = paraContent.baseContent;
  // Without a serial number every section stays unset, even if device or timer content is present.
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

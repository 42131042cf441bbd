#include <vaxo/sdk/base_info.hpp>

#include "kit/byte_budget.hpp"

namespace vaxo {

BaseInfo::BaseInfo(const ProtocolContent::BaseContent &baseContent)
    : sn(detail::charged(baseContent.sn)), cmd(baseContent.cmd), seq(baseContent.seq),
      fwVersion(baseContent.fwVersion), failure(baseContent.failure) {
  if (failure) {
    errorCode = fromRaw<ErrorCode>(*failure).value_or(ErrorCode::NoError);
  }
}

} // namespace vaxo

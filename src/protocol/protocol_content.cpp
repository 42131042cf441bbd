/*
 * Turns an expiring content object into a shared, read-only one.
 */
#include <vaxo/protocol/protocol_content.hpp>

#include "kit/freeze.hpp"

namespace vaxo {

std::shared_ptr<const ProtocolContent> ProtocolContent::freezeSelf() && {
  return freeze(std::move(*this));
}

} // namespace vaxo

#pragma once

#include <string>
#include <string_view>

namespace vaxo::detail {

// The body between the prefix every outgoing command carries and the suffix.
std::string frameText(std::string_view body);

} // namespace vaxo::detail

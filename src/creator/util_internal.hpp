#pragma once

// What the command layer shares beyond the public Util: the texts framing a command and the
// sequence-number draw at a given clock reading.

#include <cstdint>
#include <string_view>

namespace vaxo::detail {

// The texts every outgoing command carries in front of its body and behind it.
std::string_view framePrefix() noexcept;
std::string_view frameSuffix() noexcept;

// The draw of Util::randomSeq for a given clock reading, so the bound's edge can be tested.
std::int32_t randomSeqAt(std::int64_t epochMillis);

} // namespace vaxo::detail

#pragma once

// The receive path's reading of one message into its content, with every record list counted
// against the budget of that message, so that the result views built next share what is left.

#include <vaxo/protocol/protocol_content.hpp>

#include "kit/byte_budget.hpp"

#include <boost/json/fwd.hpp>

#include <memory>

namespace vaxo::detail {

// The four decoders in their fixed order (the input decoder reads the command of the base
// part). Raises what a decoder raises, and std::length_error past the budget.
std::shared_ptr<ProtocolContent> decodeContent(const boost::json::object &message,
                                               ByteBudget &budget);

} // namespace vaxo::detail

#pragma once

// The receive path's reading of one message into its content, everything it holds charged to
// the current budget (or to one of its own), so that the result views built next share it.

#include <vaxo/protocol/protocol_content.hpp>

#include <boost/json/fwd.hpp>

#include <memory>

namespace vaxo::detail {

// The four decoders in their fixed order (the input decoder reads the command of the base
// part). Raises what a decoder raises, and std::length_error past the budget.
std::shared_ptr<ProtocolContent> decodeContent(const boost::json::object &message);

} // namespace vaxo::detail

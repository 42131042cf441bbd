#pragma once

// Reading the messages that one call of the receive path has split: how Parser::parse and
// parseAsync turn them into results, under one budget for the whole call.

#include <vaxo/sdk/parser.hpp>

#include "kit/byte_budget.hpp"
#include "parser/frame_splitter.hpp"

#include <vector>

namespace vaxo::detail {

// The result of each message that can be read, in order, its response callback run before the
// next message is read. Each frame raises the bound of `budget` by kBytesPerFrameByte for each of
// its bytes before its message is read; a message that would pass what is left, or take more
// than Parser::kMaxBytesPerCall on its own, is skipped with its log lines, and what it had
// charged is given back.
Parser::Results readMessages(const std::vector<SplitFrame> &frames, ByteBudget &budget);

} // namespace vaxo::detail

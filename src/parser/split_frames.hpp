#pragma once

// StickPackageHandler::split for the library's own receive path, which needs beside each object
// the size of its frame.

#include <vaxo/parser/stick_package_handler.hpp>

#include "parser/frame_splitter.hpp"

#include <string_view>
#include <vector>

namespace vaxo::detail {

// The frames the chunk completed, in stream order, each with the bytes the frame cap counted of
// it. Locks and fails as StickPackageHandler::split does.
std::vector<SplitFrame> splitFrames(StickPackageHandler &handler, std::string_view chunk);

} // namespace vaxo::detail

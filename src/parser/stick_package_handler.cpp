#include <vaxo/parser/stick_package_handler.hpp>

#include "parser/frame_splitter.hpp"

namespace vaxo {

StickPackageHandler::StickPackageHandler() : splitter_(std::make_unique<detail::FrameSplitter>()) {}

StickPackageHandler::~StickPackageHandler() = default;

std::vector<boost::json::object> StickPackageHandler::split(std::string_view revMessage) {
  const std::lock_guard lock(mutex_);
  std::vector<boost::json::object> objects;
  try {
    splitter_->split(revMessage, objects);
  } catch (...) {
    // Only a lack of memory gets here. The frame that was open may have taken part of the chunk,
    // so it is dropped rather than joined with what follows.
    splitter_->reset();
    throw;
  }
  return objects;
}

} // namespace vaxo

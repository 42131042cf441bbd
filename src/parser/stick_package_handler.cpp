#include <vaxo/parser/stick_package_handler.hpp>

#include "parser/frame_splitter.hpp"
#include "parser/split_frames.hpp"

namespace vaxo {

StickPackageHandler::StickPackageHandler() : splitter_(std::make_unique<detail::FrameSplitter>()) {}

StickPackageHandler::~StickPackageHandler() = default;

std::vector<boost::json::object> StickPackageHandler::split(std::string_view revMessage) {
  auto frames = detail::splitFrames(*this, revMessage);
  std::vector<boost::json::object> objects;
  objects.reserve(frames.size());
  for (auto &frame : frames) {
    objects.push_back(std::move(frame.object));
  }
  return objects;
}

namespace detail {

std::vector<SplitFrame> splitFrames(StickPackageHandler &handler, std::string_view chunk) {
  const std::lock_guard lock(handler.mutex_);
  std::vector<SplitFrame> frames;
  try {
    handler.splitter_->split(chunk, frames);
  } catch (...) {
    // Only a lack of memory gets here. The frame that was open may have taken part of the chunk,
    // so it is dropped rather than joined with what follows.
    handler.splitter_->reset();
    throw;
  }
  return frames;
}

} // namespace detail
} // namespace vaxo

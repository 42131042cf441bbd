#pragma once

#include <vaxo/protocol/protocol_content.hpp>
#include <vaxo/sdk/base_info.hpp>
#include <vaxo/sdk/controllable_device_info.hpp>
#include <vaxo/sdk/detectable_device_info.hpp>
#include <vaxo/sdk/timer_info.hpp>

#include <memory>
#include <optional>

namespace vaxo {

// What the app receives for one gateway message: four views of its content, each present when
// the content has the part it reads. A message without a gateway serial gives no view at all.
// Compared by identity; the receive path hands results out frozen, through
// std::shared_ptr<const ParserResult>, so they may be read from any thread.
class ParserResult {
public:
  // Only reads the content, so a frozen content serves. The views together count against
  // Parser::kMaxBytesPerCall; past it the constructor raises std::length_error.
  explicit ParserResult(const ProtocolContent &paraContent);

  std::optional<BaseInfo> baseInfo;
  std::optional<ControllableDeviceInfo> controllableDeviceInfo;
  std::optional<DetectableDeviceInfo> detectableDeviceInfo;
  std::optional<TimerInfo> timerInfo;

  // Moves the finished result, views and all, into its frozen handle.
  std::shared_ptr<const ParserResult> freezeSelf() &&;
};

} // namespace vaxo

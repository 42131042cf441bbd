#pragma once

#include <vaxo/protocol/device_type_set.hpp>

#include <boost/json/fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vaxo {

// One automation trigger as the gateway reports it: an entry of the "trigger" list, or the keys
// of a trigger-setting acknowledgement. Compared by identity. A reader overwrites only the
// fields it reads.
struct TriggerPara {
  std::optional<std::int32_t> inputDeviceIndex;
  std::optional<DeviceTypeSet> inputDeviceType; // list form only
  std::optional<std::int32_t> triggerIndex;
  std::optional<std::int32_t> subIndex; // list form only
  std::optional<std::vector<bool>> userActionMask;
  std::optional<std::vector<bool>> defaultActionMask;
  std::optional<std::vector<bool>> triggerStatus;
  std::optional<std::vector<bool>> triggerMask;
  std::optional<std::int32_t> delay;

  // Exactly ten numbers, else nothing changes: device index, device-type code, trigger index,
  // sub-index (each its low 32 bits), user actions 0-31, user actions 32-63, default actions,
  // trigger states, trigger mask, delay. A code naming no type leaves inputDeviceType. Never
  // throws for any list.
  void initialFromRawList(std::span<const std::int64_t> rawList);

  // "inputDeviceIndex", "triggerIndex", "actionMask", "defaultActionMask", "triggerStatus",
  // "triggerMask", "delay", each optional; the three numbers are unsigned 64-bit, of which the
  // low 32 bits are kept. A mask with a bad hex digit leaves its field. A value of the wrong
  // kind raises std::invalid_argument, a negative or too large number std::out_of_range; the
  // keys read before it keep their new values.
  void initialFromRawJsonObject(const boost::json::object &raw);
};

} // namespace vaxo

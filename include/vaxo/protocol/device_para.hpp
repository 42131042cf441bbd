#pragma once

#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/firmware_version.hpp>
#include <vaxo/protocol/on_off_status.hpp>

#include <boost/json/fwd.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace vaxo {

// What one report gives for one device type: the object under the type's wire text, whose
// masks and lists cover every device and appliance of that type. A bit list holds bit i of the
// hex mask at element i. Compared by identity; it has no value equality.
struct DevicePara {
  std::optional<std::vector<bool>> rfInstall;
  std::optional<std::int32_t> index;
  std::optional<std::vector<bool>> onlineStatus;
  std::optional<std::vector<bool>> rlyStatus;
  std::optional<std::vector<bool>> rlyAction;
  std::optional<std::vector<bool>> rlyMask;
  std::optional<std::vector<bool>> ledStatus;
  std::optional<std::vector<bool>> ledMask;
  std::optional<std::vector<OnOffStatus>> onOffStatus; // 32 two-bit channel states
  std::optional<std::vector<bool>> onOffRlyMask;
  std::optional<std::vector<bool>> brightAction;
  std::optional<std::vector<bool>> brightMask;
  std::optional<std::vector<bool>> tempAction;
  std::optional<std::vector<bool>> tempMask;
  std::optional<std::int32_t> functionCode;
  std::optional<std::vector<bool>> functionCodeMask;
  std::optional<std::vector<std::int32_t>> brightPercent;
  std::optional<std::vector<bool>> brightPercentMask;
  std::optional<std::vector<bool>> slowRlyAction;
  std::optional<std::vector<bool>> confMask;
  std::optional<std::vector<std::int32_t>> turnOnBrightPercent;
  std::optional<std::vector<std::int32_t>> turnOnMode;
  std::optional<std::vector<std::int32_t>> minBrightPercent;
  std::optional<std::vector<std::int32_t>> brightAdjSpeed;
  std::optional<std::vector<std::int32_t>> onOffBrightAdjSpeed;
  std::optional<std::vector<std::int32_t>> slowlyOnBrightAdjSpeed;
  std::optional<std::vector<std::int32_t>> slowlyOffBrightAdjSpeed;
  std::optional<std::vector<OnOffStatus>> powerOnStatus;
  std::optional<std::int32_t> needAck;
  std::optional<DeviceTypeSet> devType; // given to initialFromRaw, never read from the object
  std::optional<std::vector<std::int32_t>> curtainAction;
  std::optional<std::vector<bool>> curtainMask;
  std::optional<std::vector<std::int32_t>> para;
  std::optional<std::vector<bool>> paraMask;
  std::optional<std::vector<std::int32_t>> panelAddr;
  std::optional<std::vector<std::int32_t>> panelAction;
  std::optional<std::vector<std::int32_t>> power;
  std::optional<FirmwareVersion> ver;

  // Sets devType, then reads every key the object holds (an absent key leaves its field). A
  // mask with a bad hex digit becomes no list ("onOffStatus" keeps its value instead); a
  // "powerOnStatus" number naming no state is dropped. A value of the wrong JSON kind (null
  // included) raises std::invalid_argument and a number outside 32 bits std::out_of_range;
  // the fields read before it keep their new values.
  void initialFromRaw(const boost::json::object &raw, DeviceTypeSet deviceType);
};

} // namespace vaxo

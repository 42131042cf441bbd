#pragma once

#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/protocol_content.hpp>
#include <vaxo/sdk/controllable_appliance_info.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace vaxo {

// The app's view of the output devices of one received message: the controllable device types
// the gateway reports as installed, and one ControllableApplianceInfo for every appliance the
// message mentions. Built once from the message's serial and its output part; the receive path
// hands it out frozen inside the parse result. It has no equality, like every result object.
//
// Appliance k of a type belongs to device k / n, where n is Util::getApplianceAmount of the
// type; bit k of the type's appliance masks stands for appliance k. Packed value lists hold one
// value per set bit of their mask, in ascending bit order.
struct ControllableDeviceInfo {
  // Reads only; never throws on missing or short lists: a missing list skips what needs it, a
  // short one leaves the remaining appliances without that value. Everything it builds counts
  // against Parser::kMaxBytesPerCall (a few bytes of mask stand for many appliances, and every
  // infrared value is repeated for each infrared appliance); past the bound it raises
  // std::length_error. Inside the receive path it shares the bound of the call that reads its
  // message.
  ControllableDeviceInfo(std::string_view sn, const ProtocolContent::OutputDevContent &content);

  // Absent when the message has no "outputDeviceInstalled"; types without a code are left out.
  std::optional<std::vector<DeviceTypeSet>> installedControllableDeviceTypeList;
  // Absent when the message names no device type; otherwise every appliance in the order in
  // which it was first met: per device type, those of its installation list, then those that
  // only its relay mask names.
  std::optional<std::vector<ControllableApplianceInfo>> updatedControllableApplianceInfoList;
  // At most one reading each, the last one the message holds.
  std::optional<std::vector<ControllableApplianceInfo::AirQualityInfo>> updatedAirQualityInfoList;
  std::optional<std::vector<ControllableApplianceInfo::AirQualityPlusInfo>>
      updatedAirQualityPlusInfoList;
};

} // namespace vaxo

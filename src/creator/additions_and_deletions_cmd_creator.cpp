/*
 * Builds the framed command texts that start and stop a device scan, add an RF433 device and
 * delete a device. Each call makes its own CommandFrame, which draws the sequence number, and
 * returns the finished text to the caller. Nothing is sent here, and no state is kept between
 * calls.
 */
#include <vaxo/creator/additions_and_deletions_cmd_creator.hpp>

#include "creator/command_frame.hpp"

#include <vaxo/protocol/device_type_classify.hpp>

#include <vector>

namespace vaxo {

using detail::CommandFrame;
using C = AdditionsAndDeletionsCmdCreator;

std::string C::startDeviceScan(std::string_view sn, FactoryID factoryID,
                               ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::RfScan, factoryID, protocolVersion).recordCommand<DeviceScanPara>();
}

std::string C::stopDeviceScan(std::string_view sn, FactoryID factoryID,
                              ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::RfCancel, factoryID, protocolVersion)
      .recordCommand<DeviceScanPara>();
}

std::string C::addRF433Device(std::string_view sn, DeviceTypeSet deviceTypeSet, FactoryID factoryID,
                              ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::RfSend, factoryID, protocolVersion)
      .recordCommand<AddRF433DevicePara>(std::string(raw(deviceTypeSet)));
}

std::string C::deleteDevice(std::string_view sn, DeviceTypeSet deviceTypeSet,
                            std::int32_t deviceIndex, FactoryID factoryID,
                            ProtocolVersion protocolVersion) {
  // An input detect device goes out by its index alone, as a member beside the header, without its
  // device type. Any other type is named by its wire string, with the index in a one-element list:
  // 3 becomes [3].
  if (DeviceTypeClassify::isInputDetectDevice(deviceTypeSet)) {
    return CommandFrame(sn, Cmd::DelInputDevice, factoryID, protocolVersion)
        .objectCommand({{ProtocolKey::InputDeviceIndex, deviceIndex}});
  }
  return CommandFrame(sn, Cmd::RfDel, factoryID, protocolVersion)
      .applianceValueCommand(deviceTypeSet, std::vector<std::int32_t>{deviceIndex});
}

} // namespace vaxo

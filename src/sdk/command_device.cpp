// The device, gateway and information groups: the serial (and type and index) passed on.

#include <vaxo/sdk/command.hpp>

#include "sdk/command_defaults.hpp"

#include <vaxo/creator/additions_and_deletions_cmd_creator.hpp>
#include <vaxo/creator/gateway_cmd_creator.hpp>
#include <vaxo/creator/get_info_cmd_creator.hpp>
#include <vaxo/creator/util.hpp>

namespace vaxo {

using detail::kCommandFactoryID;
using detail::kCommandVersion;

// Nothing is kept here between starting and stopping a scan: both functions only build a command
// from the serial, so a stop can be built without an earlier start.
std::string Command::AddAndDelDeviceCmd::startScan(std::string_view sn) {
  return AdditionsAndDeletionsCmdCreator::startDeviceScan(sn, kCommandFactoryID, kCommandVersion);
}

std::string Command::AddAndDelDeviceCmd::stopScan(std::string_view sn) {
  return AdditionsAndDeletionsCmdCreator::stopDeviceScan(sn, kCommandFactoryID, kCommandVersion);
}

// The command names no index, only the serial and the type to be added.
std::string Command::AddAndDelDeviceCmd::addRF433Device(std::string_view sn,
                                                        DeviceTypeSet devTypeSet) {
  return AdditionsAndDeletionsCmdCreator::addRF433Device(sn, devTypeSet, kCommandFactoryID,
                                                         kCommandVersion);
}

std::string Command::AddAndDelDeviceCmd::deleteDevice(std::string_view sn, DeviceTypeSet devTypeSet,
                                                      std::int32_t applianceIndex) {
  // The creator is given a device index here, not an appliance index, so the caller's index is
  // converted first, by type, since the number of appliances on one device depends on the type.
  return AdditionsAndDeletionsCmdCreator::deleteDevice(
      sn, devTypeSet, Util::getDeviceIndex(devTypeSet, applianceIndex), kCommandFactoryID,
      kCommandVersion);
}

std::string Command::GatewayCmd::getGatewayFirmwareVersionCmd(std::string_view sn) {
  return GatewayCmdCreator::getGatewayFirmwareVersion(sn, kCommandFactoryID, kCommandVersion);
}

std::string Command::GatewayCmd::startGatewayFirmwareUpgrade(std::string_view sn,
                                                             std::string_view updateUrl,
                                                             std::int32_t updatePort,
                                                             std::string_view firmwarePath) {
  // The factory ID comes straight after the serial in this call, not next to the version as in the
  // others. The URL and the path are both string views, so swapping them would still compile.
  return GatewayCmdCreator::startGatewayFirmwareUpgrade(sn, kCommandFactoryID, updateUrl,
                                                        updatePort, firmwarePath, kCommandVersion);
}

std::string Command::GetInfoCmd::getAllInfoCmd(std::string_view sn) {
  return GetInfoCmdCreator::getAllInfo(sn, kCommandFactoryID, kCommandVersion);
}

std::string Command::GetInfoCmd::getApplianceStatusCmd(std::string_view sn,
                                                       DeviceTypeSet deviceTypeSet,
                                                       std::int32_t applianceIndex) {
  // The appliance index goes on unconverted, unlike in deleteDevice, so the status request is
  // about one appliance and not its whole device.
  return GetInfoCmdCreator::getApplianceStatus(sn, deviceTypeSet, applianceIndex, kCommandFactoryID,
                                               kCommandVersion);
}

} // namespace vaxo

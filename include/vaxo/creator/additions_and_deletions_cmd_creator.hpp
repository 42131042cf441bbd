#pragma once

#include <vaxo/kit/record.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace vaxo {

// The commands that manage the sub-devices a gateway knows: scanning for new ones, adding an
// RF433 device and deleting one. Each function returns the framed text of one command with a
// freshly drawn sequence number. Arguments are written as given (except that ill-formed UTF-8 in
// the serial becomes U+FFFD): any device type and any index, a negative one too.
struct AdditionsAndDeletionsCmdCreator {
  AdditionsAndDeletionsCmdCreator() = delete;

  // The command record of "rfScan" and "rfCancel".
  struct DeviceScanPara {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    VAXO_VALUE_RECORD(DeviceScanPara, sn, seq, factoryID, cmd)
  };

  // The command record of "rfSend"; `slaveType` is the wire string of the type to add.
  struct AddRF433DevicePara {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::string slaveType;
    VAXO_VALUE_RECORD(AddRF433DevicePara, sn, seq, factoryID, cmd, slaveType)
  };

  static std::string startDeviceScan(std::string_view sn, FactoryID factoryID,
                                     ProtocolVersion protocolVersion);

  static std::string stopDeviceScan(std::string_view sn, FactoryID factoryID,
                                    ProtocolVersion protocolVersion);

  static std::string addRF433Device(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                    FactoryID factoryID, ProtocolVersion protocolVersion);

  // "delInputDevice" with the bare index for an input detector (a controller, an entrance
  // guard, a warning sensor, a scene panel), "rfDel" with the index under the device type's wire
  // string for every other type. `deviceIndex` counts the devices of the type, not appliances.
  static std::string deleteDevice(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                  std::int32_t deviceIndex, FactoryID factoryID,
                                  ProtocolVersion protocolVersion);
};

} // namespace vaxo

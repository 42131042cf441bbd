#pragma once

#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace vaxo {

// The queries of everything a gateway knows and of one appliance's status. Each function
// returns the framed text of one command with a freshly drawn sequence number. Arguments are
// written as given (except that ill-formed UTF-8 in the serial becomes U+FFFD).
struct GetInfoCmdCreator {
  GetInfoCmdCreator() = delete;

  // Carries the current time as "time" between "factoryID" and "cmd": the low 32 bits of the
  // epoch seconds, read as a signed number, which is how the gateway reads it (so it turns
  // negative after 2038-01-19T03:14:07Z).
  static std::string getAllInfo(std::string_view sn, FactoryID factoryID,
                                ProtocolVersion protocolVersion);

  static std::string getApplianceStatus(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                        std::int32_t applianceIndex, FactoryID factoryID,
                                        ProtocolVersion protocolVersion);
};

} // namespace vaxo

#pragma once

#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace vaxo {

// The gateway's firmware-version query and its firmware-upgrade command. Each function returns
// the framed text of one command with a freshly drawn sequence number. Arguments are written as
// given (except that ill-formed UTF-8 in a text becomes U+FFFD).
struct GatewayCmdCreator {
  GatewayCmdCreator() = delete;

  static std::string getGatewayFirmwareVersion(std::string_view sn, FactoryID factoryID,
                                               ProtocolVersion protocolVersion);

  // Tells the gateway to fetch new firmware from `updateUrl`:`updatePort` at `firmwarePath`
  // (sent as "fwPath"). The firm code comes second here, unlike in every other builder.
  static std::string startGatewayFirmwareUpgrade(std::string_view sn, FactoryID factoryID,
                                                 std::string_view updateUrl,
                                                 std::int32_t updatePort,
                                                 std::string_view firmwarePath,
                                                 ProtocolVersion protocolVersion);
};

} // namespace vaxo

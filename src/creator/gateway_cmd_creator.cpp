/*
 * Builds two commands aimed at the gateway itself, one asking for its firmware version and one
 * starting an upgrade. The first is passed on to the shared field query; the second fills a record
 * of its own from the CommandFrame and the caller's arguments.
 */
#include <vaxo/creator/gateway_cmd_creator.hpp>

#include "creator/command_frame.hpp"
#include "creator/field_query.hpp"

#include <vaxo/kit/record.hpp>

namespace vaxo {
namespace {

// The record of the upgrade command; nothing outside this file builds or reads it.
struct GatewayUpgradePara {
  std::string sn;
  std::int32_t seq = 0;
  std::int32_t factoryID = 0;
  std::string cmd;
  // This field and the next two are filled by position from the recordCommand call, so both orders
  // must match. Swapping updateUrl and fwPath would still compile, as both are strings.
  std::string updateUrl;
  std::int32_t updatePort = 0;
  std::string fwPath;
  VAXO_VALUE_RECORD(GatewayUpgradePara, sn, seq, factoryID, cmd, updateUrl, updatePort, fwPath)
};

} // namespace

using detail::CommandFrame;

std::string GatewayCmdCreator::getGatewayFirmwareVersion(std::string_view sn, FactoryID factoryID,
                                                         ProtocolVersion protocolVersion) {
  return detail::fieldQuery(sn, ProtocolKey::FwVersion, factoryID, protocolVersion);
}

std::string GatewayCmdCreator::startGatewayFirmwareUpgrade(std::string_view sn, FactoryID factoryID,
                                                           std::string_view updateUrl,
                                                           std::int32_t updatePort,
                                                           std::string_view firmwarePath,
                                                           ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::FwUpgrade, factoryID, protocolVersion)
      .recordCommand<GatewayUpgradePara>(std::string(updateUrl), updatePort,
                                         std::string(firmwarePath));
}

} // namespace vaxo

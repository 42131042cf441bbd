#include <vaxo/creator/gateway_cmd_creator.hpp>

#include "creator/command_frame.hpp"

#include <vaxo/kit/record.hpp>

#include <vector>

namespace vaxo {
namespace {

// The records of the two commands; nothing outside this file builds or reads them.
struct GetFieldPara {
  std::string sn;
  std::int32_t seq = 0;
  std::int32_t factoryID = 0;
  std::string cmd;
  std::vector<std::string> field;
  VAXO_VALUE_RECORD(GetFieldPara, sn, seq, factoryID, cmd, field)
};

struct GatewayUpgradePara {
  std::string sn;
  std::int32_t seq = 0;
  std::int32_t factoryID = 0;
  std::string cmd;
  std::string updateUrl;
  std::int32_t updatePort = 0;
  std::string fwPath;
  VAXO_VALUE_RECORD(GatewayUpgradePara, sn, seq, factoryID, cmd, updateUrl, updatePort, fwPath)
};

} // namespace

using detail::CommandFrame;

std::string GatewayCmdCreator::getGatewayFirmwareVersion(std::string_view sn, FactoryID factoryID,
                                                         ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::Get, factoryID, protocolVersion)
      .recordCommand<GetFieldPara>(
          std::vector<std::string>{std::string(raw(ProtocolKey::FwVersion))});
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

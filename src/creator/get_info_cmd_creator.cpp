/*
 * Builds two read commands: a full-information query that carries the current time, and a status
 * query for a single appliance. Each makes its own CommandFrame; the first uses a record, the
 * second one mask pair.
 */
#include <vaxo/creator/get_info_cmd_creator.hpp>

#include "creator/all_info_time.hpp"
#include "creator/command_frame.hpp"

#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/kit/record.hpp>

#include <chrono>

namespace vaxo {
namespace {

// The record of the full-information query, the one command with "time" before "cmd"; nothing
// outside this file builds or reads it.
struct GetAllInfoPara {
  std::string sn;
  std::int32_t seq = 0;
  std::int32_t factoryID = 0;
  // Comes from the extra argument of the CommandFrame, as recordCommand is called without values.
  std::int32_t time = 0;
  std::string cmd;
  VAXO_VALUE_RECORD(GetAllInfoPara, sn, seq, factoryID, time, cmd)
};

} // namespace

using detail::CommandFrame;

std::string GetInfoCmdCreator::getAllInfo(std::string_view sn, FactoryID factoryID,
                                          ProtocolVersion protocolVersion) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // A present-day count of milliseconds is far above 2147483647, the largest value of the 32-bit
  // field, so allInfoTime has to reduce it first.
  const std::int32_t time =
      detail::allInfoTime(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  return CommandFrame(sn, Cmd::Get, factoryID, protocolVersion, time)
      .recordCommand<GetAllInfoPara>();
}

std::string GetInfoCmdCreator::getApplianceStatus(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                                  std::int32_t applianceIndex, FactoryID factoryID,
                                                  ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::GetStatus, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet,
                        {{ProtocolKey::RlyMask, HexToolKit::indexToHexString(applianceIndex)}});
}

} // namespace vaxo

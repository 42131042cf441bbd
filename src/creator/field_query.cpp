#include "creator/field_query.hpp"

#include "creator/command_frame.hpp"

#include <vaxo/kit/record.hpp>

#include <vector>

namespace vaxo::detail {
namespace {

// The record of the query; nothing outside this file builds or reads it.
struct GetFieldPara {
  std::string sn;
  std::int32_t seq = 0;
  std::int32_t factoryID = 0;
  std::string cmd;
  std::vector<std::string> field;
  VAXO_VALUE_RECORD(GetFieldPara, sn, seq, factoryID, cmd, field)
};

} // namespace

std::string fieldQuery(std::string_view sn, ProtocolKey field, FactoryID factoryID,
                       ProtocolVersion protocolVersion) {
  return CommandFrame(sn, Cmd::Get, factoryID, protocolVersion)
      .recordCommand<GetFieldPara>(std::vector<std::string>{std::string(raw(field))});
}

} // namespace vaxo::detail

#pragma once

// Frames as a gateway sends them, and the results of the receive path in a short text form, so
// that whole runs can be compared at a glance.

#include <vaxo/sdk/parser_result.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo::test {

inline std::string frame(std::string_view body, std::string_view prefix = "$$$") {
  std::string out(prefix);
  out.append(body).append("###");
  return out;
}

// "sn cmd seq", then the number of appliances the message reports and the gateway's error code
// where there are any, or "no views".
inline std::string describe(const ParserResult &result) {
  if (!result.baseInfo) {
    return result.controllableDeviceInfo || result.detectableDeviceInfo || result.timerInfo
               ? "views without base information"
               : "no views";
  }
  const auto &base = *result.baseInfo;
  std::string out = base.sn.value_or("?");
  out += ' ';
  out += base.cmd ? std::string(name(*base.cmd)) : "?";
  out += ' ';
  out += base.seq ? std::to_string(*base.seq) : "?";
  if (result.controllableDeviceInfo &&
      result.controllableDeviceInfo->updatedControllableApplianceInfoList &&
      !result.controllableDeviceInfo->updatedControllableApplianceInfoList->empty()) {
    out += " appliances=";
    out +=
        std::to_string(result.controllableDeviceInfo->updatedControllableApplianceInfoList->size());
  }
  if (base.errorCode != ErrorCode::NoError) {
    out += ' ';
    out += name(base.errorCode);
  }
  return out;
}

inline std::vector<std::string>
describe(const std::vector<std::shared_ptr<const ParserResult>> &results) {
  std::vector<std::string> out;
  for (const auto &result : results) {
    out.push_back(describe(*result));
  }
  return out;
}

} // namespace vaxo::test

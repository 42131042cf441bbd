#pragma once

#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace vaxo {

// Sequence numbers, the frame around every command, and the appliance counts. Stateless; any
// thread may call it at any time.
struct Util {
  Util() = delete;

  // A fresh sequence number: uniform in [0, bound) where bound is the epoch milliseconds
  // modulo 1,000,000,000, and 0 in the one millisecond in 10^9 where that bound is 0.
  static std::int32_t randomSeq();

  // "$$$" + body + "###". For V2 the body is the L1 envelope of `cmdRaw`, or `cmdRaw` itself
  // when the command lacks "sn", "seq" or "cmd" or names no known command; every error of the
  // envelope (and a missing L1_KEY_FIX_PART) is raised, never turned into plain text. Other
  // versions frame `cmdRaw` unchanged.
  static std::string encode(std::string_view cmdRaw, ProtocolVersion protocolVersion);

  // Appliances per device of the type: 4, 3, 2 or 1.
  static std::int32_t getApplianceAmount(DeviceTypeSet deviceTypeSet) noexcept;

  // The device that owns an appliance index (division toward zero; no range check).
  static std::int32_t getDeviceIndex(DeviceTypeSet deviceTypeSet,
                                     std::int32_t applianceIndex) noexcept;
};

} // namespace vaxo

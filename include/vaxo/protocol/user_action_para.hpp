#pragma once

#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/para_structure.hpp>

#include <boost/json/fwd.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vaxo {

// One user action as the gateway reports it: an entry of the "userAction" list, or the keys of
// the acknowledgement of an added action. Compared by identity. A reader overwrites only the
// fields it reads.
struct UserActionPara {
  std::int32_t actionIndex = 0;
  DeviceTypeSet devType = DeviceTypeSet::Unknown;
  std::optional<std::vector<bool>> rlyAction;
  std::optional<std::vector<bool>> rlyMask;
  // Paired, in ascending appliance order, with the driven appliances whose paraMask entry is
  // set; the count does not depend on the mask.
  std::optional<std::vector<ParaStructure>> paraList;
  std::optional<std::vector<bool>> paraMask;

  // More than four numbers, else nothing changes: action index, device-type code (each its low
  // 32 bits), relay actions, relay mask, parameter mask, then one parameter word per further
  // number when the parameter mask is above 0 (else an empty paraList). Never throws.
  void initialFromRawList(std::span<const std::int64_t> rawList);

  // "actionIndex", "devType" (32-bit integers), "rlyAction", "rlyMask" (hex masks), "para"
  // (64-bit words, written either signed or unsigned), "paraMask", each optional. A mask with a
  // bad hex digit leaves its field; a code naming no type leaves devType. A value of the wrong
  // kind raises std::invalid_argument, a number out of range std::out_of_range; the keys read
  // before it keep their new values.
  void initialFromRawJsonObject(const boost::json::object &raw);
};

} // namespace vaxo

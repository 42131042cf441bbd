#pragma once

#include <vaxo/protocol/timer_para_v1.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace vaxo {

// A version-2 timer: runs automation user actions and carries trigger states. Travels as a list
// of eight numbers in the "timerPara" array. Compared by identity.
class TimerParaV2 {
public:
  // The shared fields; the list form does not carry devType.
  TimerParaV1::TimerBasePara timerBasePara;
  // Entry i true: the timer runs user action i (0 to 63).
  std::vector<bool> userActionMask;
  // Entry i: the status that goes with trigger i.
  std::vector<bool> triggerStatus;
  // Entry i true: trigger i is listed with the timer.
  std::vector<bool> triggerMask;

  // [timerIndex, enable, posix, UTC days, user actions 0-31, user actions from 32 on,
  // triggerStatus, triggerMask]; the masks keep their 64 bits in the signed numbers.
  std::vector<std::int64_t> toParaList() const;

  // Fills the record from a list of exactly eight numbers; any other length changes nothing.
  void initialFromRawList(std::span<const std::int64_t> timerParaV2List);
};

} // namespace vaxo

#pragma once

#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/week_mask.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo {

// A version-1 timer: switches appliances of one sub-device at a given time. Travels as one
// comma-separated text of hex fields in the "timer" array. Compared by identity.
class TimerParaV1 {
public:
  // The fields both timer generations share.
  class TimerBasePara {
  public:
    // The timer's time; read as milliseconds since 1970-01-01T00:00:00Z wherever its local
    // time of day matters. The wire forms carry it unchanged.
    std::int64_t posix = 0;
    DeviceTypeSet devType = DeviceTypeSet::Unknown;
    std::int32_t timerIndex = 0;
    bool enable = false;

    // The record's own UTC mask, not a copy.
    WeekMask &getWeekMaskForUTC0() noexcept { return weekMaskUTC0_; }
    const WeekMask &getWeekMaskForUTC0() const noexcept { return weekMaskUTC0_; }

    // Stores the days the user picked in the phone's zone, moved to the UTC days on which the
    // timer's time falls.
    void setWeekMaskForUTC0(const WeekMask &weekMaskFromUserTimeZone);

    // A list of exactly seven entries becomes the UTC days; any other length changes nothing.
    void setWeekMaskUTC0FromProtocolBoolList(const std::vector<bool> &boolList);

    // The UTC days moved back to the phone's zone, worked out afresh on every call, so it holds
    // after any later change of the days, the time or the zone.
    WeekMask getWeekMaskForUserTimeZone() const;

  private:
    WeekMask weekMaskUTC0_;
  };

  TimerBasePara timerBasePara;
  // Entry i true: the timer switches appliance i on; false or absent: off.
  std::vector<bool> actionMask;
  // Entry i true: the timer switches appliance i of the device.
  std::vector<bool> rlyMask;

  // "index,posix,week,enable,code,actionMask,rlyMask" in upper-case hex; a negative number is
  // "-" and its magnitude. A device type without a code has no code field.
  std::string toTimerParaV1String() const;

  // Fills the record from a text of exactly seven fields; any other text changes nothing. A
  // field that cannot be read leaves its own record field as it was.
  void initialFromRaw(std::string_view timerParaV1String);
};

} // namespace vaxo

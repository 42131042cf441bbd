#pragma once

#include <vaxo/protocol/week_mask_index.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vaxo {

// A set of weekdays as seven flags, Sunday (bit 0) to Saturday (bit 6). Compared by identity,
// like every parameter record: tests and callers compare its wire forms.
class WeekMask {
public:
  WeekMask() = default;

  bool getWeekMaskBit(WeekMaskIndex index) const noexcept;
  void setWeekMaskBit(WeekMaskIndex index, bool bitValue) noexcept;

  // Copies the seven flags of `other`; the two masks stay separate.
  void initialFromWeekMask(const WeekMask &other) noexcept;

  // Entry d becomes the flag of day d, but only for a list of exactly seven entries: any other
  // length leaves the mask as it was.
  void initialFromBoolList(const std::vector<bool> &boolList);

  // Upper-case hex, bit d for day d, no leading zeros: "" for no day, "7F" for all seven.
  std::string toHexString() const;

  // Bit d set for day d: 0 to 127.
  std::uint64_t toULong() const noexcept;

  // True for no day, which marks a one-shot timer.
  bool isEmpty() const noexcept;

private:
  std::vector<bool> flags() const;

  std::array<bool, 7> weekMaskBitList_{};
};

} // namespace vaxo

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vaxo {

// A firmware version "major.minor.build". Compared by identity like the other parameter
// records; isNewerThan orders two versions.
struct FirmwareVersion {
  std::int32_t major = 0;
  std::int32_t minor = 0;
  std::int32_t build = 0;

  // Needs exactly three "."-separated parts, else changes nothing. Each part that is a decimal
  // 32-bit integer ([+-]?[0-9]+) sets its field; any other part leaves its field.
  void initialFromString(std::string_view text);

  // The three numbers in plain decimal joined by ".".
  std::string getString() const;

  // Strictly greater, comparing major, then minor, then build as signed numbers.
  bool isNewerThan(const FirmwareVersion &other) const noexcept;
};

} // namespace vaxo

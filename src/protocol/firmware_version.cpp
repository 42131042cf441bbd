#include <vaxo/protocol/firmware_version.hpp>

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <tuple>

namespace vaxo {
namespace {

// One "."-separated part as its characters go by: [+-]?[0-9]+ within the signed 32-bit range.
class DecimalPart {
public:
  void add(char c) noexcept {
    if (first_ && (c == '+' || c == '-')) {
      negative_ = c == '-';
    } else if (c < '0' || c > '9') {
      bad_ = true;
    } else {
      digits_ = true;
      // Past the largest magnitude the part is out of range however it goes on, so the magnitude
      // stops growing there and never overflows.
      if (magnitude_ <= kMinMagnitude) {
        magnitude_ = magnitude_ * 10 + static_cast<std::uint64_t>(c - '0');
      }
    }
    first_ = false;
  }

  std::optional<std::int32_t> value() const noexcept {
    if (bad_ || !digits_ || magnitude_ > (negative_ ? kMinMagnitude : kMinMagnitude - 1)) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(negative_ ? -static_cast<std::int64_t>(magnitude_)
                                               : static_cast<std::int64_t>(magnitude_));
  }

private:
  static constexpr std::uint64_t kMinMagnitude = 0x80000000u; // of -2^31
  std::uint64_t magnitude_ = 0;
  bool first_ = true;
  bool negative_ = false;
  bool digits_ = false;
  bool bad_ = false;
};

void appendDecimal(std::string &out, std::int32_t value) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

} // namespace

void FirmwareVersion::initialFromString(std::string_view text) {
  // Versions are a few characters long: one pass finds the dots and reads the numbers.
  std::array<DecimalPart, 3> parts;
  std::size_t count = 0;
  for (const char c : text) {
    if (c != '.') {
      parts[count].add(c);
    } else if (++count == parts.size()) {
      return; // a fourth part
    }
  }
  if (count != parts.size() - 1) {
    return;
  }
  std::int32_t *const fields[] = {&major, &minor, &build};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (const auto value = parts[i].value()) {
      *fields[i] = *value;
    }
  }
}

std::string FirmwareVersion::getString() const {
  std::string out;
  appendDecimal(out, major);
  out += '.';
  appendDecimal(out, minor);
  out += '.';
  appendDecimal(out, build);
  return out;
}

bool FirmwareVersion::isNewerThan(const FirmwareVersion &other) const noexcept {
  return std::tie(major, minor, build) > std::tie(other.major, other.minor, other.build);
}

} // namespace vaxo

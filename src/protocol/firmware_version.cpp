#include <vaxo/protocol/firmware_version.hpp>

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <tuple>

namespace vaxo {
namespace {

// [+-]?[0-9]+ within the signed 32-bit range, or none.
std::optional<std::int32_t> decimalPart(std::string_view part) noexcept {
  std::size_t n = 0;
  const bool negative = !part.empty() && part.front() == '-';
  if (!part.empty() && (part.front() == '+' || negative)) {
    n = 1;
  }
  if (n == part.size()) {
    return std::nullopt;
  }
  constexpr std::uint32_t kMinMagnitude = 0x80000000u; // of -2^31
  std::uint64_t magnitude = 0;
  for (; n < part.size(); ++n) {
    const char c = part[n];
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (magnitude > kMinMagnitude) {
      return std::nullopt;
    }
  }
  if (negative) {
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  }
  if (magnitude == kMinMagnitude) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(magnitude);
}

void appendDecimal(std::string &out, std::int32_t value) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

} // namespace

void FirmwareVersion::initialFromString(std::string_view text) {
  // Versions are a few characters long: one pass finds the dots.
  std::array<std::string_view, 3> parts;
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t n = 0; n <= text.size(); ++n) {
    if (n == text.size() || text[n] == '.') {
      if (count == parts.size()) {
        return; // a fourth part
      }
      parts[count++] = text.substr(start, n - start);
      start = n + 1;
    }
  }
  if (count != parts.size()) {
    return;
  }
  std::int32_t *const fields[] = {&major, &minor, &build};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (const auto value = decimalPart(parts[i])) {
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

#include <vaxo/protocol/firmware_version.hpp>

#include <array>
#include <charconv>
#include <optional>
#include <system_error>
#include <tuple>

namespace vaxo {
namespace {

std::optional<std::int32_t> decimalPart(std::string_view part) {
  // std::from_chars takes a "-" but no "+"; a "+" must still be followed by a digit, so that
  // "+-1" is refused.
  if (!part.empty() && part.front() == '+') {
    part.remove_prefix(1);
    if (part.empty() || part.front() < '0' || part.front() > '9') {
      return std::nullopt;
    }
  }
  std::int32_t value = 0;
  const auto *end = part.data() + part.size();
  const auto [ptr, ec] = std::from_chars(part.data(), end, value);
  if (ec != std::errc{} || ptr != end) {
    return std::nullopt;
  }
  return value;
}

void appendDecimal(std::string &out, std::int32_t value) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

} // namespace

void FirmwareVersion::initialFromString(std::string_view text) {
  std::array<std::string_view, 3> parts;
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    if (count == parts.size()) {
      return; // a fourth part
    }
    parts[count++] = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (dot == std::string_view::npos) {
      break;
    }
    start = dot + 1;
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

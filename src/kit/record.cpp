#include <vaxo/kit/record.hpp>

#include <charconv>
#include <cstring>
#include <ostream>

namespace vaxo::detail {
namespace {

// Whether any byte is a control character, a quote or a backslash. Most texts (serials, Base64)
// have none, so eight bytes are tested at a time with the usual word tricks: a byte below 0x20,
// or a byte equal to '"' or '\\' after an XOR, sets its high bit in `hit`.
bool needsJsonEscape(std::string_view text) noexcept {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t highs = 0x8080808080808080u;
  std::uint64_t hit = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + i, sizeof x);
    const std::uint64_t quote = x ^ (ones * '"');
    const std::uint64_t backslash = x ^ (ones * '\\');
    hit |= ((x - ones * 0x20) & ~x) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash);
  }
  bool special = (hit & highs) != 0;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    special = special || c < 0x20 || c == '"' || c == '\\';
  }
  return special;
}

template <class I> void appendInteger(std::string &out, I value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

} // namespace

void appendJsonString(std::string &out, std::string_view text) {
  out.push_back('"');
  if (!needsJsonEscape(text)) {
    out.append(text);
    out.push_back('"');
    return;
  }
  std::size_t clean = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') {
      continue;
    }
    out.append(text.substr(clean, i - clean));
    clean = i + 1;
    out.push_back('\\');
    switch (c) {
    case '"':
    case '\\':
      out.push_back(static_cast<char>(c));
      break;
    case '\b':
      out.push_back('b');
      break;
    case '\f':
      out.push_back('f');
      break;
    case '\n':
      out.push_back('n');
      break;
    case '\r':
      out.push_back('r');
      break;
    case '\t':
      out.push_back('t');
      break;
    default: {
      constexpr char hex[] = "0123456789abcdef";
      const char escape[] = {'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
      out.append(escape, sizeof escape);
    }
    }
  }
  out.append(text.substr(clean));
  out.push_back('"');
}

void appendDecimal(std::string &out, std::int64_t value) { appendInteger(out, value); }

void appendDecimal(std::string &out, std::uint64_t value) { appendInteger(out, value); }

std::ostream &writeText(std::ostream &os, std::string_view text) { return os << text; }

} // namespace vaxo::detail

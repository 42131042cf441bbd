/*
 * Builds the text of log and timing lines and writes it to stdout. An instant becomes calendar
 * fields through LocalTime, a floating-point number goes through one shared digit layout, and
 * received bytes are made valid UTF-8 before they enter a line. The builders return or append text
 * without a line feed; writeLine adds it and hands the line to writeLines, which does the output.
 */
#include "kit/log_format.hpp"

#include "kit/local_time.hpp"
#include "kit/utf8.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace vaxo::detail {
namespace {

// Pads with zeros but never cuts: 7 at width 2 gives "07", while 12024 at width 4 stays whole. A
// negative value gets no padding. Any 64-bit number fits the buffer, so `ec` needs no check.
void appendPadded(std::string &out, std::int64_t value, int width) {
  std::array<char, 24> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  const std::string_view digits(buf.data(), static_cast<std::size_t>(end - buf.data()));
  if (value >= 0 && digits.size() < static_cast<std::size_t>(width)) {
    out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  }
  out.append(digits);
}

constexpr std::string_view kLogTag = " VaxoLogger [Debug] ";

void appendLocalIsoDateTime(std::string &out, std::int64_t epochSeconds, std::int32_t nanos) {
  auto fields = LocalTime::localAt(epochSeconds);
  if (!fields) {
    // UTC stands in when the local fields cannot be had; if that fails too, the default
    // CalendarTime prints as 1970-01-01T00:00.
    fields = LocalTime::utcAt(epochSeconds);
  }
  const CalendarTime t = fields.value_or(CalendarTime{});
  appendPadded(out, t.year, 4);
  out += '-';
  appendPadded(out, t.month, 2);
  out += '-';
  appendPadded(out, t.day, 2);
  out += 'T';
  appendPadded(out, t.hour, 2);
  out += ':';
  appendPadded(out, t.minute, 2);
  // A fraction needs the seconds before it, so they are written even when zero, as in
  // "12:30:00.500".
  if (t.second != 0 || nanos != 0) {
    out += ':';
    appendPadded(out, t.second, 2);
  }
  if (nanos != 0) {
    out += '.';
    // The padding keeps the fraction's leading zeros: 5'000'000 gives ".005", 120'000 gives
    // ".000120" and 1'500 gives ".000001500".
    if (nanos % 1'000'000 == 0) {
      appendPadded(out, nanos / 1'000'000, 3);
    } else if (nanos % 1'000 == 0) {
      appendPadded(out, nanos / 1'000, 6);
    } else {
      appendPadded(out, nanos, 9);
    }
  }
}

// The longest date and time: a year of up to 20 characters and every field.
constexpr std::size_t kDateTimeCapacity = 48;

} // namespace

std::string LogFormat::localIsoDateTime(std::int64_t epochSeconds, std::int32_t nanos) {
  std::string out;
  out.reserve(kDateTimeCapacity);
  appendLocalIsoDateTime(out, epochSeconds, nanos);
  return out;
}

void LogFormat::appendLogLineStart(std::string &out, std::int64_t epochSeconds,
                                   std::int32_t nanos) {
  out += '\x1b';
  appendLocalIsoDateTime(out, epochSeconds, nanos);
  out += kLogTag;
}

std::string LogFormat::logLine(std::int64_t epochSeconds, std::int32_t nanos,
                               std::string_view message) {
  std::string line;
  // Room for the line feed that writeLine adds, so a long line is never copied to grow.
  line.reserve(1 + kDateTimeCapacity + kLogTag.size() + message.size() + 1);
  appendLogLineStart(line, epochSeconds, nanos);
  line += message;
  return line;
}

namespace {

// A template, so that to_chars sees the caller's own type and picks a float's digits as a float.
template <class F> std::string shortestDecimal(F value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-Infinity" : "Infinity";
  }
  // signbit also catches negative zero, which a comparison with 0 would miss; it prints as "-0.0".
  std::string out = std::signbit(value) ? "-" : "";
  const F magnitude = std::fabs(value);
  if (magnitude == 0.0) {
    return out + "0.0";
  }
  // Shortest round-trip digits in scientific form "d.ddde±xx"; the layout is rebuilt below.
  std::array<char, 64> buf{};
  const auto [end, ec] =
      std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::scientific);
  const std::string_view sci(buf.data(), static_cast<std::size_t>(end - buf.data()));
  const auto ePos = sci.find('e');
  std::string digits;
  for (const char c : sci.substr(0, ePos)) {
    if (c != '.') {
      digits += c;
    }
  }
  int exponent = 0;
  const auto expText = sci.substr(ePos + 1);
  // from_chars accepts a minus sign but no plus sign, so a plus is stepped over.
  const char *expBegin = expText.data() + (expText.front() == '+' ? 1 : 0);
  std::from_chars(expBegin, expText.data() + expText.size(), exponent);

  if (magnitude >= 1e-3 && magnitude < 1e7) {
    if (exponent >= 0) {
      // The point falls after exponent + 1 digits: 1234.5 has digits "12345" and exponent 3,
      // giving "1234.5"; 1200 has only "12" and is filled up to "1200.0".
      const auto intDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
        out += ".0";
      } else {
        out += digits.substr(0, intDigits);
        out += '.';
        out += digits.substr(intDigits);
      }
    } else {
      out += "0.";
      // 0.00125 has digits "125" and exponent -3, so two zeros go before them.
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
    return out;
  }
  out += digits[0];
  out += '.';
  out += digits.size() > 1 ? digits.substr(1) : std::string("0");
  out += 'E';
  out += std::to_string(exponent);
  return out;
}

} // namespace

std::string LogFormat::shortestDouble(double value) { return shortestDecimal(value); }

std::string LogFormat::shortestFloat(float value) { return shortestDecimal(value); }

std::string LogFormat::timingLine(std::string_view tag, double elapsedMillis) {
  std::string line(tag);
  line += " 运行耗时 : ";
  line += shortestDouble(elapsedMillis);
  line += "ms";
  return line;
}

std::string LogFormat::join(std::string_view prefix, std::string_view text) {
  std::string out;
  out.reserve(prefix.size() + text.size());
  out.append(prefix);
  out.append(text);
  return out;
}

std::string LogFormat::echo(std::string_view shown, std::size_t size) {
  std::string text;
  appendEcho(text, shown, size);
  return text;
}

void LogFormat::appendEcho(std::string &out, std::string_view shown, std::size_t size) {
  // Keeps `shown` no longer than `size`, or the unsigned subtraction below would wrap.
  shown = shown.substr(0, size);
  if (shown.size() < size) {
    // An unfinished UTF-8 character has at most three bytes, so its lead byte is sought no further
    // back. With 1024 of 1030 bytes shown and the last two starting a three-byte character, 1022
    // are kept and " [8 more bytes]" follows.
    for (std::size_t back = 1; back <= 3 && back <= shown.size(); ++back) {
      const std::size_t at = shown.size() - back;
      if (static_cast<unsigned char>(shown[at]) >= 0xC0) {
        if (nextUtf8Run(shown.substr(at)).kind == Utf8Run::Kind::Truncated) {
          shown = shown.substr(0, at);
        }
        break;
      }
    }
  }
  appendTextFromBytes(out, shown);
  if (const std::size_t leftOut = size - shown.size(); leftOut > 0) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, leftOut).ptr;
    out += " [";
    out.append(digits, end);
    out += " more bytes]";
  }
}

// Taken by value, so a line moved in from logLine uses the spare byte reserved there.
void LogFormat::writeLine(std::string line) {
  line += '\n';
  writeLines(line);
}

void LogFormat::writeLines(std::string_view lines) {
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

} // namespace vaxo::detail

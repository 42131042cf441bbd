#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vaxo::test {

// Pins the process's time zone for one test and puts the previous one back afterwards.
// POSIX zone rules ("<+0530>-5:30", "CET-1CEST,M3.5.0,M10.5.0/3") need no zone database, so the
// tests give the same answers on any machine.
class TimeZoneGuard {
public:
  explicit TimeZoneGuard(const char *zone) {
    if (const char *old = std::getenv("TZ")) {
      previous_ = old;
    }
    set(zone);
  }
  ~TimeZoneGuard() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  TimeZoneGuard(const TimeZoneGuard &) = delete;
  TimeZoneGuard &operator=(const TimeZoneGuard &) = delete;

  static void set(const char *zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

private:
  std::optional<std::string> previous_;
};

} // namespace vaxo::test

#pragma once

// Standard output captured by a test, cut into lines. A logger line is checked for its prefix
// (ESC, the local date and time, " VaxoLogger [Debug] ") and stands as its message alone, so the
// lines can be compared byte for byte whatever the clock says; every other line stands as it is.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace vaxo::test {

inline std::vector<std::string> capturedLines(const std::string &captured) {
  static const std::regex logger("\x1b[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}"
                                 "(:[0-9]{2}(\\.([0-9]{3}|[0-9]{6}|[0-9]{9}))?)? "
                                 "VaxoLogger \\[Debug\\] ");
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < captured.size()) {
    auto end = captured.find('\n', start);
    EXPECT_NE(end, std::string::npos) << "output does not end with a line feed";
    if (end == std::string::npos) {
      end = captured.size();
    }
    std::string line = captured.substr(start, end - start);
    std::smatch prefix;
    if (!line.empty() && line[0] == '\x1b') {
      EXPECT_TRUE(std::regex_search(line, prefix, logger, std::regex_constants::match_continuous))
          << "malformed logger line: " << line;
      line.erase(0, static_cast<std::size_t>(prefix.length(0)));
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

} // namespace vaxo::test

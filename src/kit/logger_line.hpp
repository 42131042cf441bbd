#pragma once

// The line VaxoLogger::d writes, stamped now, for callers inside the library whose text is
// valid UTF-8 already (VaxoLogger::d would check it once more) or that write it together with
// other lines.

#include <string>
#include <string_view>

namespace vaxo::detail {

// ESC, the local date and time, " VaxoLogger [Debug] " and the text; no line feed.
std::string loggerLine(std::string_view validUtf8);

} // namespace vaxo::detail

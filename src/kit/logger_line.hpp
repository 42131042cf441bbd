#pragma once

// The line VaxoLogger::d writes, stamped now, for writers inside the library that assemble
// their lines in a buffer they keep and whose text is valid UTF-8 already (VaxoLogger::d would
// check it once more).

#include <string>

namespace vaxo::detail {

// Appends ESC, the local date and time now and " VaxoLogger [Debug] "; the message follows.
void appendLoggerLineStart(std::string &out);

} // namespace vaxo::detail

#pragma once

// Internal read access to the secrets the app installed with configureSecrets.

#include <string>

namespace vaxo::secrets {

// Each returns the supplied value, or raises std::logic_error naming the setting when the app
// never supplied it. Callers read a secret before any other step, so a missing one can never
// turn into a null result or a command sent in plain text.
std::string l1KeyFixPart();
std::string aes128TcpKey();
std::string aes128HttpKey();
std::string aes128IvFixPart();
std::string sha512Salt();

} // namespace vaxo::secrets

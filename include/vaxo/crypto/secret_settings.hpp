#pragma once

#include <string>

namespace vaxo {

// The secrets shared with the gateway and the server. The library holds no built-in value: the
// app supplies them once, before the first envelope is built or opened or a password hashed.
// Every field is optional; an empty one is "not supplied", and using it raises std::logic_error.
struct SecretSettings {
  std::string L1_KEY_FIX_PART;    // 5 printable ASCII characters
  std::string AES128_TCP_KEY;     // 16
  std::string AES128_HTTP_KEY;    // 16
  std::string AES128_IV_FIX_PART; // 8
  std::string SHA512_SALT;        // 12
};

// Checks every supplied field (exact length, characters 0x20 to 0x7E) and, only when all pass,
// replaces the whole previous set at once; safe to call from any thread, and again later.
// Raises std::invalid_argument naming the field (never showing its value) and then changes
// nothing.
void configureSecrets(const SecretSettings &settings);

} // namespace vaxo

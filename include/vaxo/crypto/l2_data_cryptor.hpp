#pragma once

#include <vaxo/kit/record.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaxo {

// The L2 envelope, offered to the app and used by no path of the library: AES-128-CBC with
// PKCS#7 padding and standard Base64, under the AES128_TCP_KEY or AES128_HTTP_KEY setting, with
// an initialisation vector that interleaves an eight-character seed with AES128_IV_FIX_PART. It
// is obfuscation agreed with a fixed peer (predictable vectors, no authentication), kept
// byte-exact for it.
//
// Stateless; any thread may use it at any time. Every call raises std::logic_error when a
// setting it needs was never supplied, before it reads its input. The opening and TCP wrapping
// calls report any other failure as no value and one line on stdout naming the exception's type
// and message; the line never holds a key, a vector or the text.
struct L2DataCryptor {
  L2DataCryptor() = delete;

  struct L2Cmd {
    std::int64_t seq = 0;
    std::int32_t protocolVersion = 0;
    std::int32_t cmdType = 0;
    std::string l2Data;
    VAXO_VALUE_RECORD(L2Cmd, seq, protocolVersion, cmdType, l2Data)
  };

  // The compact L2Cmd JSON of one command's JSON text (the ciphertext covers the text exactly
  // as given). No value, silently, when the command lacks "seq" or "cmd" or its "cmd" names no
  // known command; no value with a line for text that is not a JSON object or a mistyped key.
  static std::optional<std::string> encodeTcp(std::string_view l2DataRaw);

  // The text inside an L2Cmd JSON; "protocolVersion" and "cmdType" are not read. No value,
  // silently, without "seq" or "l2Data"; no value with a line when it cannot be opened.
  static std::optional<std::string> decodeTcp(std::string_view jsonString);

  // The bare Base64 ciphertext of the text, under a vector seeded by the current time.
  static std::string encodeHttp(std::string_view source);
  // As above with the time given: the vector's seed is the Base64 text of epochSeconds in
  // decimal, which the peer needs back as "timestamp".
  static std::string encodeHttp(std::string_view source, std::int64_t epochSeconds);

  // The text of a JSON object with the ciphertext under "l2Data" and the seed under
  // "timestamp" (both JSON strings; other keys are ignored). No value, silently, without either
  // key; no value with a line when it cannot be opened. A "timestamp" outside ASCII is refused.
  static std::optional<std::string> decodeHttp(std::string_view source);
};

} // namespace vaxo

#pragma once

#include <vaxo/kit/record.hpp>

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vaxo {

// The L1 envelope of protocol V2: the command text enciphered with RC4 under a key built for
// each message from the L1_KEY_FIX_PART setting, the gateway serial and the sequence number,
// then Base64, inside an L1Cmd JSON. Stateless; any thread may use it at any time. Every call
// raises std::logic_error when L1_KEY_FIX_PART was never supplied, before reading its input.
struct L1DataCryptor {
  L1DataCryptor() = delete;

  struct L1Cmd {
    std::string sn;
    std::int64_t seq = 0;
    std::int32_t protocolVersion = 0;
    std::int32_t cmdType = 0;
    std::string l1Data;
    VAXO_VALUE_RECORD(L1Cmd, sn, seq, protocolVersion, cmdType, l1Data)
  };

  // The compact L1Cmd JSON of one command's JSON text, or no value when the command lacks
  // "sn", "seq" or "cmd" or its "cmd" names no known command. Raises Boost.JSON's
  // boost::system::system_error for text that is not JSON, std::invalid_argument for JSON that
  // is not an object, for a value of the wrong type under "sn", "seq" or "cmd" (null included)
  // and for a serial whose last five characters are not ASCII, std::out_of_range for a "seq"
  // outside 64 bits.
  static std::optional<std::string> encode(std::string_view l1DataRaw);

  // The command text inside an envelope. Raises for a missing or mistyped envelope key
  // (std::invalid_argument, or std::out_of_range for a number outside its type) and for a
  // serial part outside ASCII; damaged Base64 or a wrong key give unreadable text, not an
  // error. Bytes that are not UTF-8 become U+FFFD.
  static std::string decode(const boost::json::object &jsonObject);
  // As above for the envelope's JSON text; also raises Boost.JSON's error for text that is not
  // JSON and std::invalid_argument for JSON that is not an object.
  static std::string decode(std::string_view jsonString);
};

} // namespace vaxo

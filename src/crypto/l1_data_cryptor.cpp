#include <vaxo/crypto/l1_data_cryptor.hpp>

#include <vaxo/crypto/cmd_type.hpp>
#include <vaxo/crypto/rc4_encoder.hpp>
#include <vaxo/protocol/cmd.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include "crypto/base64_internal.hpp"
#include "crypto/l1_envelope.hpp"
#include "crypto/l1_key.hpp"
#include "crypto/secret_access.hpp"
#include "kit/json_reader.hpp"
#include "kit/record_reader.hpp"
#include "kit/utf8.hpp"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

namespace vaxo {
namespace {

// One fresh keystream per message, applied in place. RC4 is its own inverse, so one routine
// serves both directions.
std::vector<std::uint8_t> applyRc4(const std::array<std::uint8_t, 16> &key,
                                   std::span<const std::uint8_t> data) {
  detail::Rc4Stream rc4(key);
  std::vector<std::uint8_t> out(data.begin(), data.end());
  rc4.apply(out.data(), out.data(), out.size());
  return out;
}

} // namespace

namespace detail {

std::string l1Envelope(std::string_view commandText, std::string sn, std::int64_t seq, Cmd cmd) {
  const auto key = l1Key(secrets::l1KeyFixPart(), sn, seq);
  const auto cipher = applyRc4(key, detail::bytesOf(commandText));
  const L1DataCryptor::L1Cmd envelope{std::move(sn), seq, raw(ProtocolVersion::V2),
                                      raw(getCmdType(cmd)), base64EncodeToText(cipher)};
  return toJsonText(envelope);
}

} // namespace detail

std::optional<std::string> L1DataCryptor::encode(std::string_view l1DataRaw) {
  // A missing secret is reported before anything is read.
  static_cast<void>(secrets::l1KeyFixPart());
  // The parsed command is only read, and dies with this call: stack storage spares the heap.
  unsigned char buffer[2048];
  boost::json::monotonic_resource storage(buffer, sizeof buffer);
  const boost::json::value parsed = boost::json::parse(l1DataRaw, &storage);
  const auto &command =
      detail::JsonReader::requireObject(parsed, "L1DataCryptor.encode: the command");

  // Read in this order; the first missing key ends the call and later keys are not examined.
  auto sn = detail::JsonReader::read<std::string>(command, ProtocolKey::Sn);
  if (!sn) {
    return std::nullopt;
  }
  const auto seq = detail::JsonReader::read<std::int64_t>(command, ProtocolKey::Seq);
  if (!seq) {
    return std::nullopt;
  }
  const auto cmdText = detail::JsonReader::read<std::string>(command, ProtocolKey::Cmd);
  if (!cmdText) {
    return std::nullopt;
  }
  const auto cmd = fromRaw<Cmd>(*cmdText);
  if (!cmd) {
    return std::nullopt;
  }

  return detail::l1Envelope(l1DataRaw, std::move(*sn), *seq, *cmd);
}

std::string L1DataCryptor::decode(const boost::json::object &jsonObject) {
  const std::string fixedPiece = secrets::l1KeyFixPart();
  const auto envelope = detail::readRecord<L1Cmd>(jsonObject);
  // The lenient decoder never fails: damaged Base64 still yields bytes, deciphered like any.
  const auto cipher = detail::base64DecodeLenient(envelope.l1Data);
  const auto key = detail::l1Key(fixedPiece, envelope.sn, envelope.seq);
  return detail::textFromBytes(applyRc4(key, cipher));
}

std::string L1DataCryptor::decode(std::string_view jsonString) {
  // The secret is checked first here too, so a missing one is reported before any parse error.
  static_cast<void>(secrets::l1KeyFixPart());
  const boost::json::value parsed = boost::json::parse(jsonString);
  return decode(detail::JsonReader::requireObject(parsed, "L1DataCryptor.decode: the envelope"));
}

} // namespace vaxo

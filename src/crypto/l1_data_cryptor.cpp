#include <vaxo/crypto/l1_data_cryptor.hpp>

#include <vaxo/crypto/cmd_type.hpp>
#include <vaxo/crypto/rc4_encoder.hpp>
#include <vaxo/kit/record_json.hpp>
#include <vaxo/protocol/cmd.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include "crypto/base64_internal.hpp"
#include "crypto/l1_envelope.hpp"
#include "crypto/l1_key.hpp"
#include "crypto/secret_access.hpp"
#include "kit/json_reader.hpp"
#include "kit/utf8.hpp"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>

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

std::string openEnvelope(const boost::json::object &jsonObject, std::string_view fixedPiece) {
  const auto envelope = detail::readRecord<L1DataCryptor::L1Cmd>(jsonObject);
  // The lenient decoder never fails: damaged Base64 still yields bytes, deciphered like any.
  const auto cipher = detail::base64DecodeLenient(envelope.l1Data);
  const auto key = detail::l1Key(fixedPiece, envelope.sn, envelope.seq);
  return detail::textFromBytes(applyRc4(key, cipher));
}

} // namespace

namespace detail {

std::string l1Envelope(std::string_view commandText, std::string sn, std::int64_t seq, Cmd cmd,
                       std::string_view fixedPiece) {
  const auto key = l1Key(fixedPiece, sn, seq);
  const auto cipher = applyRc4(key, detail::bytesOf(commandText));
  const L1DataCryptor::L1Cmd envelope{std::move(sn), seq, raw(ProtocolVersion::V2),
                                      raw(getCmdType(cmd)), base64EncodeToText(cipher)};
  return toJsonText(envelope);
}

} // namespace detail

std::optional<std::string> L1DataCryptor::encode(std::string_view l1DataRaw) {
  // One set for the whole call; a missing secret is reported before anything is read.
  const auto secrets = detail::SecretSnapshot::current();
  const std::string_view fixedPiece = secrets.l1KeyFixPart();
  // The parsed command is only read, and dies with this call: stack storage spares the heap.
  unsigned char buffer[2048];
  boost::json::monotonic_resource storage(buffer, sizeof buffer);
  const auto command =
      detail::JsonReader::parseObject(l1DataRaw, "L1DataCryptor.encode: the command", &storage);
  // Read in this order; the first missing key ends the call and later keys are not examined.
  auto header = detail::JsonReader::readAll<std::string, std::int64_t, std::string>(
      command, ProtocolKey::Sn, ProtocolKey::Seq, ProtocolKey::Cmd);
  if (!header) {
    return std::nullopt;
  }
  auto &[sn, seq, cmdText] = *header;
  const auto cmd = fromRaw<Cmd>(cmdText);
  if (!cmd) {
    return std::nullopt;
  }
  return detail::l1Envelope(l1DataRaw, std::move(sn), seq, *cmd, fixedPiece);
}

std::string L1DataCryptor::decode(const boost::json::object &jsonObject) {
  const auto secrets = detail::SecretSnapshot::current();
  return openEnvelope(jsonObject, secrets.l1KeyFixPart());
}

std::string L1DataCryptor::decode(std::string_view jsonString) {
  // The secret is checked first here too, so a missing one is reported before any parse error.
  const auto secrets = detail::SecretSnapshot::current();
  const std::string_view fixedPiece = secrets.l1KeyFixPart();
  return openEnvelope(
      detail::JsonReader::parseObject(jsonString, "L1DataCryptor.decode: the envelope"),
      fixedPiece);
}

} // namespace vaxo

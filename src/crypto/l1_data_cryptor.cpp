#include <vaxo/crypto/l1_data_cryptor.hpp>

#include <vaxo/crypto/cmd_type.hpp>
#include <vaxo/crypto/rc4_encoder.hpp>
#include <vaxo/protocol/cmd.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include "crypto/base64_internal.hpp"
#include "crypto/l1_key.hpp"
#include "crypto/secret_access.hpp"
#include "kit/json_reader.hpp"
#include "kit/record_reader.hpp"
#include "kit/utf8.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

namespace vaxo {
namespace {

enum class Direction { Encipher, Decipher };

// One fresh keystream per message. The encoder takes at most 2^31 - 1 bytes per call and its
// keystream continues across calls, so longer data goes through in pieces.
std::vector<std::uint8_t> applyRc4(const std::array<std::uint8_t, 16> &key,
                                   std::span<const std::uint8_t> data, Direction direction) {
  RC4Encoder rc4(key);
  std::vector<std::uint8_t> out;
  out.reserve(data.size());
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  for (std::size_t offset = 0; offset < data.size(); offset += kPiece) {
    const auto piece = data.subspan(offset, std::min(kPiece, data.size() - offset));
    const auto len = static_cast<std::int32_t>(piece.size());
    const auto bytes =
        direction == Direction::Encipher ? rc4.encode(piece, 0, len) : rc4.decode(piece, 0, len);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

const boost::json::object &requireObject(const boost::json::value &value, const char *what) {
  if (!value.is_object()) {
    throw std::invalid_argument(std::string(what) + " is not a JSON object");
  }
  return value.get_object();
}

} // namespace

std::optional<std::string> L1DataCryptor::encode(std::string_view l1DataRaw) {
  const std::string fixedPiece = secrets::l1KeyFixPart();
  const boost::json::value parsed = boost::json::parse(l1DataRaw);
  const auto &command = requireObject(parsed, "L1DataCryptor.encode: the command");

  // Read in this order; the first missing key ends the call and later keys are not examined.
  auto sn = JsonReader::read<std::string>(command, "sn");
  if (!sn) {
    return std::nullopt;
  }
  const auto seq = JsonReader::read<std::int64_t>(command, "seq");
  if (!seq) {
    return std::nullopt;
  }
  const auto cmdText = JsonReader::read<std::string>(command, "cmd");
  if (!cmdText) {
    return std::nullopt;
  }
  const auto cmd = fromRaw<Cmd>(*cmdText);
  if (!cmd) {
    return std::nullopt;
  }

  const auto key = detail::l1Key(fixedPiece, *sn, *seq);
  const auto cipher = applyRc4(key, bytesOf(l1DataRaw), Direction::Encipher);
  const L1Cmd envelope{std::move(*sn), *seq, raw(ProtocolVersion::V2), raw(getCmdType(*cmd)),
                       detail::base64EncodeToText(cipher)};
  return toJsonText(envelope);
}

std::string L1DataCryptor::decode(const boost::json::object &jsonObject) {
  const std::string fixedPiece = secrets::l1KeyFixPart();
  const auto envelope = detail::readRecord<L1Cmd>(jsonObject);
  // The lenient decoder never fails: damaged Base64 still yields bytes, deciphered like any.
  const auto cipher = detail::base64DecodeLenient(envelope.l1Data);
  const auto key = detail::l1Key(fixedPiece, envelope.sn, envelope.seq);
  return detail::textFromBytes(applyRc4(key, cipher, Direction::Decipher));
}

std::string L1DataCryptor::decode(std::string_view jsonString) {
  // The secret is checked first here too, so a missing one is reported before any parse error.
  static_cast<void>(secrets::l1KeyFixPart());
  const boost::json::value parsed = boost::json::parse(jsonString);
  return decode(requireObject(parsed, "L1DataCryptor.decode: the envelope"));
}

} // namespace vaxo

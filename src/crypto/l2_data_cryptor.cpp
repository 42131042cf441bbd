/*
 * Enciphers and deciphers L2 messages with AES-128-CBC and Base64 for a TCP and an HTTP channel,
 * which have separate keys but share the fixed part of the initialisation vector. Each call takes
 * its channel's secrets first, then derives the vector from a seed: the sequence number for TCP, a
 * timestamp text for HTTP. The decoders read that seed from a plain field of the message, so both
 * ends must use the same seed text. Decoding and TCP encoding turn ordinary failures into no
 * value, while HTTP encoding lets them reach the caller.
 */
#include <vaxo/crypto/l2_data_cryptor.hpp>

#include <vaxo/crypto/base64.hpp>
#include <vaxo/crypto/cmd_type.hpp>
#include <vaxo/protocol/cmd.hpp>
#include <vaxo/protocol/protocol_key.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include "crypto/aes128_cbc.hpp"
#include "crypto/base64_internal.hpp"
#include "crypto/secret_access.hpp"
#include "kit/exception_line.hpp"
#include "kit/json_reader.hpp"
#include "kit/utf8.hpp"

#include <boost/json/object.hpp>

#include <array>
#include <chrono>
#include <exception>
#include <new>
#include <span>
#include <stdexcept>

namespace vaxo {
namespace {

// Runs one catching operation: a failure of its own work becomes no value and one line; running
// out of memory is no such failure and goes on to the caller.
template <class F> std::optional<std::string> catching(F &&body) {
  try {
    return body();
  } catch (const std::bad_alloc &) {
    // This handler must stand before the next one: std::bad_alloc derives from std::exception and
    // would otherwise end as no value.
    throw;
  } catch (const std::exception &e) {
    detail::printExceptionLine(e);
    return std::nullopt;
  }
}

// The key and the vector part of one channel, both from one installed set, which the snapshot
// keeps alive for the call.
struct Secrets {
  detail::SecretSnapshot set;
  std::string_view key;
  std::string_view ivFixPart;
};

using ChannelKey = std::string_view (detail::SecretSnapshot::*)() const;

Secrets channelSecrets(ChannelKey channelKey) {
  auto set = detail::SecretSnapshot::current();
  // Both views are taken before `set` is moved into the result; afterwards the local snapshot must
  // not be asked for them.
  const std::string_view key = (set.*channelKey)();
  const std::string_view ivFixPart = set.aes128IvFixPart();
  return {std::move(set), key, ivFixPart};
}

Secrets tcpSecrets() { return channelSecrets(&detail::SecretSnapshot::aes128TcpKey); }
Secrets httpSecrets() { return channelSecrets(&detail::SecretSnapshot::aes128HttpKey); }

// The seed brought to eight characters (its last eight, or filled with "0" on the right),
// interleaved byte by byte with the fixed part, seed first.
std::array<std::uint8_t, 16> ivKeyGen(std::string_view seed, std::string_view fixPart) {
  if (!detail::isAscii(seed)) {
    // The seed would stand for several bytes per character; no peer of this layer sends one.
    throw std::invalid_argument("L2 initialisation vector seed is not ASCII");
  }
  // Sequence number 42 becomes "42000000", while 1234567890 keeps its end, "34567890". Seeds that
  // share their last eight characters therefore give the same vector.
  std::string eight(seed.size() >= 8 ? seed.substr(seed.size() - 8) : seed);
  eight.resize(8, '0');
  std::array<std::uint8_t, 16> iv{};
  for (std::size_t i = 0; i < 8; ++i) {
    iv[2 * i] = static_cast<std::uint8_t>(eight[i]);
    // The index is not checked, so the fixed part must hold at least eight characters; any beyond
    // the eighth are ignored.
    iv[2 * i + 1] = static_cast<std::uint8_t>(fixPart[i]);
  }
  return iv;
}

std::string encode(std::string_view data, const Secrets &s, std::string_view seed) {
  const auto iv = ivKeyGen(seed, s.ivFixPart);
  return detail::base64EncodeToText(
      detail::Aes128Cbc::encrypt(detail::bytesOf(data), detail::bytesOf(s.key), iv));
}

std::string decode(std::string_view data, const Secrets &s, std::string_view seed) {
  const auto iv = ivKeyGen(seed, s.ivFixPart);
  // This is the strict Base64 decoder, so malformed text raises std::invalid_argument, which
  // `catching` turns into no value for both public decoders.
  const auto cipher = Base64::decoder().decode(detail::bytesOf(data));
  return detail::textFromBytes(detail::Aes128Cbc::decrypt(cipher, detail::bytesOf(s.key), iv));
}

} // namespace

std::optional<std::string> L2DataCryptor::encodeTcp(std::string_view l2DataRaw) {
  // Taken outside `catching`, so an exception raised while fetching the secrets reaches the caller
  // instead of becoming no value.
  const Secrets s = tcpSecrets();
  return catching([&]() -> std::optional<std::string> {
    const auto command =
        detail::JsonReader::parseObject(l2DataRaw, "L2DataCryptor.encodeTcp: the command");
    const auto header = detail::JsonReader::readAll<std::int64_t, std::string>(
        command, ProtocolKey::Seq, ProtocolKey::Cmd);
    if (!header) {
      return std::nullopt;
    }
    const auto &[seq, cmdText] = *header;
    const auto cmd = fromRaw<Cmd>(cmdText);
    if (!cmd) {
      return std::nullopt;
    }
    // The whole command text is enciphered exactly as given, not rebuilt from the parsed object.
    // The sequence number also travels in clear, since the receiver needs it to derive the vector.
    const L2Cmd envelope{seq, raw(ProtocolVersion::V3), raw(getCmdType(*cmd)),
                         encode(l2DataRaw, s, std::to_string(seq))};
    return toJsonText(envelope);
  });
}

std::optional<std::string> L2DataCryptor::decodeTcp(std::string_view jsonString) {
  const Secrets s = tcpSecrets();
  return catching([&]() -> std::optional<std::string> {
    const auto envelope =
        detail::JsonReader::parseObject(jsonString, "L2DataCryptor.decodeTcp: the envelope");
    const auto fields = detail::JsonReader::readAll<std::int64_t, std::string>(
        envelope, ProtocolKey::Seq, ProtocolKey::L2Data);
    if (!fields) {
      return std::nullopt;
    }
    const auto &[seq, l2Data] = *fields;
    // Formatting the parsed number again yields the same decimal seed that encodeTcp used.
    return decode(l2Data, s, std::to_string(seq));
  });
}

std::string L2DataCryptor::encodeHttp(std::string_view source) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return encodeHttp(source, std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

std::string L2DataCryptor::encodeHttp(std::string_view source, std::int64_t epochSeconds) {
  const Secrets s = httpSecrets();
  // The seed is the Base64 of the decimal seconds: 1700000000 gives "MTcwMDAwMDAwMA==", of which
  // the vector uses "MDAwMA==". The result is the ciphertext alone, without the time it was made
  // with.
  return encode(source, s, Base64::encode(std::to_string(epochSeconds)));
}

std::optional<std::string> L2DataCryptor::decodeHttp(std::string_view source) {
  const Secrets s = httpSecrets();
  return catching([&]() -> std::optional<std::string> {
    const auto message =
        detail::JsonReader::parseObject(source, "L2DataCryptor.decodeHttp: the message");
    const auto fields = detail::JsonReader::readAll<std::string, std::string>(
        message, ProtocolKey::L2Data, ProtocolKey::Timestamp);
    if (!fields) {
      return std::nullopt;
    }
    const auto &[l2Data, timestamp] = *fields;
    // The timestamp is used as it arrives, without decoding, so it must be the same Base64 text
    // that seeded the encoder. One with non-ASCII characters ends as no value.
    return decode(l2Data, s, timestamp);
  });
}

} // namespace vaxo

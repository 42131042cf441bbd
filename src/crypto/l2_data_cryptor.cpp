#include <vaxo/crypto/l2_data_cryptor.hpp>

#include <vaxo/crypto/base64.hpp>
#include <vaxo/crypto/cmd_type.hpp>
#include <vaxo/protocol/cmd.hpp>
#include <vaxo/protocol/protocol_key.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include "crypto/aes128_cbc.hpp"
#include "crypto/base64_internal.hpp"
#include "crypto/secret_access.hpp"
#include "kit/json_reader.hpp"
#include "kit/utf8.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <new>
#include <span>
#include <stdexcept>
#include <typeinfo>

#if defined(__GNUC__) || defined(__clang__)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

namespace vaxo {
namespace {

std::string typeName(const std::exception &e) {
  const char *mangled = typeid(e).name();
#if defined(__GNUC__) || defined(__clang__)
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) {
    // Boost throws its exceptions inside a wrapper; the wrapped type is the one that tells.
    std::string_view name = demangled.get();
    constexpr std::string_view wrapper = "boost::wrapexcept<";
    if (name.starts_with(wrapper) && name.ends_with('>')) {
      name = name.substr(wrapper.size(), name.size() - wrapper.size() - 1);
    }
    return std::string(name);
  }
#endif
  return mangled;
}

// One line written at once, so lines of two threads never interleave. None of the exceptions
// that reach here carry a key, a vector or the plain text in their message.
void printFailure(const std::exception &e) {
  const std::string line = typeName(e) + ": " + e.what() + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// Runs one catching operation: a failure of its own work becomes no value and one line; running
// out of memory is no such failure and goes on to the caller.
template <class F> std::optional<std::string> catching(F &&body) {
  try {
    return body();
  } catch (const std::bad_alloc &) {
    throw;
  } catch (const std::exception &e) {
    printFailure(e);
    return std::nullopt;
  }
}

struct Secrets {
  std::string key;
  std::string ivFixPart;
};

Secrets tcpSecrets() { return {secrets::aes128TcpKey(), secrets::aes128IvFixPart()}; }
Secrets httpSecrets() { return {secrets::aes128HttpKey(), secrets::aes128IvFixPart()}; }

// The seed brought to eight characters (its last eight, or filled with "0" on the right),
// interleaved byte by byte with the fixed part, seed first.
std::array<std::uint8_t, 16> ivKeyGen(std::string_view seed, std::string_view fixPart) {
  for (const char c : seed) {
    if (static_cast<unsigned char>(c) > 0x7f) {
      // The seed would stand for several bytes per character; no peer of this layer sends one.
      throw std::invalid_argument("L2 initialisation vector seed is not ASCII");
    }
  }
  std::string eight(seed.size() >= 8 ? seed.substr(seed.size() - 8) : seed);
  eight.resize(8, '0');
  std::array<std::uint8_t, 16> iv{};
  for (std::size_t i = 0; i < 8; ++i) {
    iv[2 * i] = static_cast<std::uint8_t>(eight[i]);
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
  const auto cipher = Base64::decoder().decode(detail::bytesOf(data));
  return detail::textFromBytes(detail::Aes128Cbc::decrypt(cipher, detail::bytesOf(s.key), iv));
}

std::string_view key(ProtocolKey k) { return raw(k); }

} // namespace

std::optional<std::string> L2DataCryptor::encodeTcp(std::string_view l2DataRaw) {
  const Secrets s = tcpSecrets();
  return catching([&]() -> std::optional<std::string> {
    const boost::json::value parsed = boost::json::parse(l2DataRaw);
    const auto &command = JsonReader::requireObject(parsed, "L2DataCryptor.encodeTcp: the command");
    const auto seq = JsonReader::read<std::int64_t>(command, key(ProtocolKey::Seq));
    if (!seq) {
      return std::nullopt;
    }
    const auto cmdText = JsonReader::read<std::string>(command, key(ProtocolKey::Cmd));
    if (!cmdText) {
      return std::nullopt;
    }
    const auto cmd = fromRaw<Cmd>(*cmdText);
    if (!cmd) {
      return std::nullopt;
    }
    const L2Cmd envelope{*seq, raw(ProtocolVersion::V3), raw(getCmdType(*cmd)),
                         encode(l2DataRaw, s, std::to_string(*seq))};
    return toJsonText(envelope);
  });
}

std::optional<std::string> L2DataCryptor::decodeTcp(std::string_view jsonString) {
  const Secrets s = tcpSecrets();
  return catching([&]() -> std::optional<std::string> {
    const boost::json::value parsed = boost::json::parse(jsonString);
    const auto &envelope =
        JsonReader::requireObject(parsed, "L2DataCryptor.decodeTcp: the envelope");
    const auto seq = JsonReader::read<std::int64_t>(envelope, key(ProtocolKey::Seq));
    if (!seq) {
      return std::nullopt;
    }
    const auto l2Data = JsonReader::read<std::string>(envelope, key(ProtocolKey::L2Data));
    if (!l2Data) {
      return std::nullopt;
    }
    return decode(*l2Data, s, std::to_string(*seq));
  });
}

std::string L2DataCryptor::encodeHttp(std::string_view source) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return encodeHttp(source, std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

std::string L2DataCryptor::encodeHttp(std::string_view source, std::int64_t epochSeconds) {
  const Secrets s = httpSecrets();
  return encode(source, s, Base64::encode(std::to_string(epochSeconds)));
}

std::optional<std::string> L2DataCryptor::decodeHttp(std::string_view source) {
  const Secrets s = httpSecrets();
  return catching([&]() -> std::optional<std::string> {
    const boost::json::value parsed = boost::json::parse(source);
    const auto &message =
        JsonReader::requireObject(parsed, "L2DataCryptor.decodeHttp: the message");
    const auto l2Data = JsonReader::read<std::string>(message, key(ProtocolKey::L2Data));
    if (!l2Data) {
      return std::nullopt;
    }
    const auto timestamp = JsonReader::read<std::string>(message, key(ProtocolKey::Timestamp));
    if (!timestamp) {
      return std::nullopt;
    }
    return decode(*l2Data, s, *timestamp);
  });
}

} // namespace vaxo

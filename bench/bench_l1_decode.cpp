// L1DataCryptor::decode of one envelope beside the same steps written plainly with Boost.JSON and
// OpenSSL: parse, take the five members, decode the Base64, build the per-message key, run RC4
// and return the text. The reference reads the strings in place and does not check the text for
// UTF-8, so it does a little less than the library, which also repairs ill-formed UTF-8.
//
// The "object" rows start from the parsed envelope, as a receive path that has parsed the message
// already does; the "text" rows parse it too.
#include <vaxo/crypto/l1_data_cryptor.hpp>
#include <vaxo/crypto/secret_settings.hpp>

#include "bench_support.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

// OpenSSL 3 deprecates the low-level RC4 calls but still carries them in libcrypto (its EVP RC4
// lives in the legacy provider); they serve only as the reference here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/rc4.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kFixPart = "bnch5"; // for this program only; it matches no gateway

// A gateway's answer to a switching command, as the app receives it.
constexpr std::string_view kCommand =
    R"({"sn":"GW-00012345","seq":123456789,"cmd":"setAck","factoryID":135808,)"
    R"("mom_son":{"rlyMask":"2","rlyAction":"2"}})";

const std::string &envelope() {
  static const std::string text = *vaxo::L1DataCryptor::encode(kCommand);
  return text;
}

std::string_view textOf(const boost::json::object &o, std::string_view key) {
  const auto *v = o.if_contains(key);
  if (v == nullptr || !v->is_string()) {
    throw std::invalid_argument("bad envelope");
  }
  return v->get_string();
}

std::int64_t numberOf(const boost::json::object &o, std::string_view key) {
  const auto *v = o.if_contains(key);
  if (v == nullptr || !v->is_int64()) {
    throw std::invalid_argument("bad envelope");
  }
  return v->get_int64();
}

// Fixed piece, serial and sequence interleaved: the last five characters of the serial, six
// digits of the sequence number. The benchmark's envelope has a long serial and a positive seq.
std::array<unsigned char, 16> keyOf(std::string_view sn, std::int64_t seq) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, seq % 1'000'000).ptr;
  std::array<char, 6> sequence;
  sequence.fill('0');
  std::copy(digits, end, sequence.end() - (end - digits));
  const auto serial = sn.substr(sn.size() - 5);
  std::array<unsigned char, 16> key{};
  for (std::size_t n = 0; n < 5; ++n) {
    key[3 * n] = static_cast<unsigned char>(kFixPart[n]);
    key[3 * n + 1] = static_cast<unsigned char>(serial[n]);
    key[3 * n + 2] = static_cast<unsigned char>(sequence[n]);
  }
  key[15] = static_cast<unsigned char>(sequence[5]);
  return key;
}

std::string referenceDecode(const boost::json::object &envelope) {
  const auto sn = textOf(envelope, "sn");
  const auto seq = numberOf(envelope, "seq");
  numberOf(envelope, "protocolVersion");
  numberOf(envelope, "cmdType");
  const auto data = textOf(envelope, "l1Data");

  std::vector<unsigned char> cipher(data.size() / 4 * 3);
  const int decoded =
      EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char *>(data.data()),
                      static_cast<int>(data.size()));
  if (decoded < 0) {
    throw std::invalid_argument("bad Base64");
  }
  // EVP_DecodeBlock counts the padding as zero bytes.
  std::size_t size = static_cast<std::size_t>(decoded);
  for (auto it = data.rbegin(); it != data.rend() && *it == '='; ++it) {
    --size;
  }

  const auto key = keyOf(sn, seq);
  RC4_KEY rc4;
  RC4_set_key(&rc4, static_cast<int>(key.size()), key.data());
  std::string text(size, '\0');
  RC4(&rc4, size, cipher.data(), reinterpret_cast<unsigned char *>(text.data()));
  return text;
}

void vaxoText(benchmark::State &state) {
  const std::string &text = envelope();
  for (auto _ : state) {
    auto out = vaxo::L1DataCryptor::decode(std::string_view(text));
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}

void referenceText(benchmark::State &state) {
  const std::string &text = envelope();
  for (auto _ : state) {
    const auto parsed = boost::json::parse(text);
    auto out = referenceDecode(parsed.as_object());
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}

void vaxoObject(benchmark::State &state) {
  const auto parsed = boost::json::parse(envelope());
  const auto &object = parsed.as_object();
  for (auto _ : state) {
    auto out = vaxo::L1DataCryptor::decode(object);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}

void referenceObject(benchmark::State &state) {
  const auto parsed = boost::json::parse(envelope());
  const auto &object = parsed.as_object();
  for (auto _ : state) {
    auto out = referenceDecode(object);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char **argv) {
  vaxo::SecretSettings secrets;
  secrets.L1_KEY_FIX_PART = std::string(kFixPart);
  vaxo::configureSecrets(secrets);
  if (vaxo::L1DataCryptor::decode(std::string_view(envelope())) != kCommand ||
      referenceDecode(boost::json::parse(envelope()).as_object()) != kCommand) {
    throw std::logic_error("the two decoders disagree");
  }

  using vaxo::bench::add;
  using vaxo::bench::compare;
  using vaxo::bench::named;
  const std::string at = named("/", std::to_string(envelope().size())) + "B";
  add(named("l1Decode/text/vaxo", at), vaxoText);
  add(named("l1Decode/text/reference", at), referenceText);
  add(named("l1Decode/object/vaxo", at), vaxoObject);
  add(named("l1Decode/object/reference", at), referenceObject);
  compare(named("l1Decode/text/vaxo", at), named("l1Decode/text/reference", at));
  compare(named("l1Decode/object/vaxo", at), named("l1Decode/object/reference", at));
  return vaxo::bench::run(argc, argv);
}

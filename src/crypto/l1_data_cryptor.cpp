#include <vaxo/crypto/l1_data_cryptor.hpp>

#include <vaxo/crypto/cmd_type.hpp>
#include <vaxo/crypto/rc4_encoder.hpp>
#include <vaxo/kit/record_json.hpp>
#include <vaxo/protocol/cmd.hpp>
#include <vaxo/protocol/protocol_key.hpp>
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
#include <cstring>
#include <memory>
#include <span>

namespace vaxo {
namespace detail {
namespace {

// The Base64 text of the enciphered command, written as a JSON string straight into the envelope
// text: the alphabet needs no escapes, and no text is made first.
struct Base64Text {
  std::span<const std::uint8_t> bytes;

  void appendJson(std::string &out) const {
    const std::size_t at = out.size() + 1;
    out.resize(at + base64EncodedSize(bytes.size()) + 1, '"');
    base64EncodeInto(bytes, out.data() + at);
  }
};

} // namespace
} // namespace detail

template <> struct RecordFieldValue<detail::Base64Text> {
  static std::string get(const detail::Base64Text &text) {
    return detail::base64EncodeToText(text.bytes);
  }
};

namespace detail {
namespace {

// The envelope record as the library reads it (Data a view of the Base64 text) and writes it
// (Data a Base64Text): the fields, names and order of L1DataCryptor::L1Cmd, so it writes the same
// JSON and is read with the same errors, without copying a text into it or out of it.
template <class Data> struct L1Cmd {
  std::string_view sn;
  std::int64_t seq = 0;
  std::int32_t protocolVersion = 0;
  std::int32_t cmdType = 0;
  Data l1Data;
  VAXO_VALUE_RECORD(L1Cmd, sn, seq, protocolVersion, cmdType, l1Data)
};

// Room for the JSON of a typical command (and of its envelope while it is parsed) on the stack;
// more continues on the heap.
constexpr std::size_t kCommandBufferSize = 2048;

// The members of an envelope besides its two texts: names, quotes, and the three numbers at
// their longest.
constexpr std::size_t kEnvelopeMembersSize = 100;

// `size` bytes of scratch space, on the stack up to N bytes, else on the heap.
template <std::size_t N> class Scratch {
public:
  explicit Scratch(std::size_t size) {
    if (size > N) {
      heap_ = std::make_unique_for_overwrite<char[]>(size);
    }
  }
  char *data() noexcept { return heap_ ? heap_.get() : stack_; }

private:
  char stack_[N];
  std::unique_ptr<char[]> heap_;
};

std::uint8_t *bytesAt(char *text) noexcept { return reinterpret_cast<std::uint8_t *>(text); }

std::string openEnvelope(const boost::json::object &jsonObject, std::string_view fixedPiece) {
  const auto envelope = readRecord<L1Cmd<std::string_view>>(jsonObject);
  // The lenient decoder never fails: damaged Base64 still yields bytes, deciphered like any.
  // They are decoded into the string handed back and deciphered there.
  std::string text(base64MaxDecodedSize(envelope.l1Data.size()), '\0');
  std::uint8_t *bytes = bytesAt(text.data());
  text.resize(base64DecodeLenientInto(bytesOf(envelope.l1Data), bytes));
  const auto key = l1Key(fixedPiece, envelope.sn, envelope.seq);
  // One fresh keystream per message. RC4 is its own inverse: the same routine enciphers.
  Rc4Stream(key).apply(bytes, bytes, text.size());
  mendUtf8(text);
  return text;
}

} // namespace

std::string l1Envelope(std::span<char> commandText, std::string_view sn, std::int64_t seq, Cmd cmd,
                       std::string_view fixedPiece, std::string_view before,
                       std::string_view after) {
  const auto key = l1Key(fixedPiece, sn, seq);
  std::uint8_t *bytes = bytesAt(commandText.data());
  Rc4Stream(key).apply(bytes, bytes, commandText.size());
  const L1Cmd<Base64Text> envelope{sn, seq, raw(ProtocolVersion::V2), raw(getCmdType(cmd)),
                                   Base64Text{{bytes, commandText.size()}}};
  std::string out;
  // A serial that needs escapes may still make the string grow once.
  out.reserve(before.size() + kEnvelopeMembersSize + sn.size() +
              base64EncodedSize(commandText.size()) + after.size());
  out.append(before);
  appendValue<RecordForm::Json>(out, envelope);
  out.append(after);
  return out;
}

std::optional<std::string> l1Encode(std::string_view commandText, std::string_view before,
                                    std::string_view after) {
  // One set for the whole call; a missing secret is reported before anything is read.
  const auto secrets = SecretSnapshot::current();
  const std::string_view fixedPiece = secrets.l1KeyFixPart();
  // The parsed command is only read, and dies with this call: stack storage spares the heap.
  unsigned char buffer[kCommandBufferSize];
  boost::json::monotonic_resource storage(buffer, sizeof buffer);
  const auto command =
      JsonReader::parseObject(commandText, "L1DataCryptor.encode: the command", &storage);
  // Read in this order; the first missing key ends the call and later keys are not examined.
  const auto header = JsonReader::readAll<std::string_view, std::int64_t, std::string_view>(
      command, ProtocolKey::Sn, ProtocolKey::Seq, ProtocolKey::Cmd);
  if (!header) {
    return std::nullopt;
  }
  const auto &[sn, seq, cmdText] = *header;
  const auto cmd = fromRaw<Cmd>(cmdText);
  if (!cmd) {
    return std::nullopt;
  }
  // The envelope enciphers the text where it lies, so it gets a copy of the caller's.
  Scratch<kCommandBufferSize> copy(commandText.size());
  std::memcpy(copy.data(), commandText.data(), commandText.size());
  return l1Envelope({copy.data(), commandText.size()}, sn, seq, *cmd, fixedPiece, before, after);
}

} // namespace detail

std::optional<std::string> L1DataCryptor::encode(std::string_view l1DataRaw) {
  return detail::l1Encode(l1DataRaw, {}, {});
}

std::string L1DataCryptor::decode(const boost::json::object &jsonObject) {
  const auto secrets = detail::SecretSnapshot::current();
  return detail::openEnvelope(jsonObject, secrets.l1KeyFixPart());
}

std::string L1DataCryptor::decode(std::string_view jsonString) {
  // The secret is checked first here too, so a missing one is reported before any parse error.
  const auto secrets = detail::SecretSnapshot::current();
  const std::string_view fixedPiece = secrets.l1KeyFixPart();
  unsigned char buffer[detail::kCommandBufferSize];
  boost::json::monotonic_resource storage(buffer, sizeof buffer);
  return detail::openEnvelope(
      detail::JsonReader::parseObject(jsonString, "L1DataCryptor.decode: the envelope", &storage),
      fixedPiece);
}

} // namespace vaxo

// Feeds arbitrary bytes through Parser::parse, cut into chunks whose sizes come from the input
// itself, the way a TCP stream may arrive. Nothing may leave a parse, and what the parser keeps
// between chunks stays bounded by the splitter's frame cap: the heap in use between chunks never
// grows by more than a small multiple of the bytes fed, and never by more than that multiple of
// the cap, however long the stream.
#include <vaxo/crypto/secret_settings.hpp>
#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/sdk/command_response_callback_cache.hpp>
#include <vaxo/sdk/parser.hpp>

#include "support/heap_counter.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// The V2 seeds are enveloped under this fixed piece.
constexpr std::string_view kL1KeyFixPart = "Fz9!k";

// A boost::json value takes 16 bytes for a 2-byte element such as "0," and a growing array
// up to twice its elements: 32 bytes of heap per byte of frame bounds what an open frame holds.
constexpr std::size_t kBytesPerFedByte = 32;
constexpr std::size_t kSlack = 256 * 1024;

const bool kSetUp = [] {
  vaxo::SecretSettings settings;
  settings.L1_KEY_FIX_PART = std::string(kL1KeyFixPart);
  vaxo::configureSecrets(settings);
  // The answer the seeds' full report stands for has a callback that always fails, so the path
  // of a failing callback is taken too; failing, it stays registered.
  vaxo::CommandResponseCallbackCache::shared().insertCallback(
      "GW00A1B2C3", vaxo::Cmd::GetAck, 4711,
      [](const std::string &, vaxo::Cmd, std::int64_t, const auto &) {
        throw std::runtime_error("the app's callback failed");
      });
  // Tables built on first use are not what a parser keeps: build them before measuring.
  vaxo::Parser warmUp;
  static_cast<void>(warmUp.parse(
      R"($$${"sn":"GW00A1B2C3","seq":1,"cmd":"getAck","protocolVersion":0,)"
      R"("mom_son":{"rfInstall":"1"},"trigger":[[0,201,0,0,3,0,1,1,1,30]],"timer":[]}###)"
      R"($$${"sn":"GW00A1B2C3","seq":2,"protocolVersion":2,"cmdType":3,"l1Data":"AAAA"}###)"));
  return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static_cast<void>(kSetUp);
  if (size == 0) {
    return 0;
  }
  // The first byte picks the cutting: with its top bit the stream comes in one chunk, otherwise
  // in chunks of up to 1 to 128 bytes (empty ones too); the rest is the stream.
  std::minstd_rand cutting(data[0] + 1u);
  const bool whole = (data[0] & 0x80) != 0;
  const std::size_t longest = 1 + data[0] % 128;
  const std::string_view stream(reinterpret_cast<const char *>(data + 1), size - 1);

  const std::size_t before = vaxo::test::heap::counts.bytesInUse;
  vaxo::Parser parser;
  std::size_t from = 0;
  do {
    const std::size_t length = whole ? stream.size() : cutting() % (longest + 1);
    static_cast<void>(parser.parse(stream.substr(from, length)));
    from = std::min(stream.size(), from + length);
    const std::size_t fed = std::min(from, vaxo::StickPackageHandler::kMaxFrameBytes);
    const std::size_t inUse = vaxo::test::heap::counts.bytesInUse;
    const std::size_t held = inUse > before ? inUse - before : 0;
    if (held > kBytesPerFedByte * fed + kSlack) {
      std::fprintf(stderr, "the parser holds %zu bytes after %zu bytes fed\n", held, from);
      std::abort();
    }
  } while (from < stream.size());
  return 0;
}

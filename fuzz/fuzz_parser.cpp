// Feeds the stream an input stands for (stream_input.hpp: runs, V2 envelopes made by the
// library's own encoder, cuts) through the receive path of Parser::parse, split and read as it
// splits and reads them, followed by "###", a good V1 frame and a good V2 frame. Whatever came
// before:
// - nothing leaves a parse;
// - the two good frames come out as the last two results, and the callback registered for each
//   runs exactly once, with that result;
// - one split holds at most a multiple of the bytes it reads (the frame text and its JSON tree);
// - reading the messages of one call holds at most what it charged to its budget, plus a few
//   bytes per byte read for the buffers that pass: a forgotten charge, or a list grown past its
//   charge, aborts at once; and never more than Parser::kMaxBytesPerCall plus
//   Parser::kMaxBytesPerFrameByte for each byte of its frames and the list of results; and all it
//   allocates, freed or not, within twice that;
// - between chunks the parser holds at most a multiple of the bytes fed, and never more than that
//   multiple of the frame cap, however long the stream.
#include <vaxo/crypto/l1_data_cryptor.hpp>
#include <vaxo/crypto/secret_settings.hpp>
#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/sdk/command_response_callback_cache.hpp>
#include <vaxo/sdk/parser.hpp>

#include "kit/byte_budget.hpp"
#include "parser/split_frames.hpp"
#include "sdk/message_reading.hpp"
#include "stream_input.hpp"
#include "support/heap_counter.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// A boost::json value takes 16 bytes for a 2-byte element such as "0," and a growing array up to
// twice its elements: 32 bytes of heap per byte of frame bounds what an open frame holds.
constexpr std::size_t kBytesPerFedByte = 32;
// Within one split a frame is held as its tree. Measured peaks: 24 bytes per byte read for a
// frame of "[0,0,...]"; the figure leaves room above that, yet stays below what a table sized by
// one far bit of a mask takes.
constexpr std::size_t kBytesPerReadByte = 48;
// Reading holds, beyond what it charged, the buffers that pass: an envelope's text while it is
// deciphered and mended, at most three quarters of a byte per byte of its Base64; the figure
// stays below the drift of a list of indexes grown past its charge (3 bytes per digit of mask).
constexpr std::size_t kPassingBytesPerReadByte = 2;
// All that reading allocates, freed or not, stays within a small multiple of the bound: a message
// that is refused leaves the room it filled spent, so no run of hostile messages fills the same
// room again and again.
constexpr std::size_t kWorkPerBound = 2;
constexpr std::size_t kSlack = 256 * 1024;

constexpr std::string_view kTailSn = "FZ00TA1L01";

void fail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

const bool kSetUp = [] {
  vaxo::SecretSettings settings;
  settings.L1_KEY_FIX_PART = std::string(vaxo::fuzz::kL1KeyFixPart);
  vaxo::configureSecrets(settings);
  // The answer the seeds' full report stands for has a callback that always fails, so the path
  // of a failing callback is taken too; failing, it stays registered.
  vaxo::CommandResponseCallbackCache::shared().insertCallback(
      std::string(vaxo::fuzz::kEnvelopeSn), vaxo::Cmd::GetAck, 4711,
      [](const std::string &, vaxo::Cmd, std::int64_t, const auto &) {
        throw std::runtime_error("the app's callback failed");
      });
  // Tables built on first use are not what a parser keeps: build them before measuring.
  vaxo::Parser warmUp;
  static_cast<void>(warmUp.parse(
      R"($$${"sn":"GW00A1B2C3","seq":1,"cmd":"getAck","protocolVersion":0,)"
      R"("mom_son":{"rfInstall":"1"},"trigger":[[0,201,0,0,3,0,1,1,1,30]],"timer":[]}###)"
      R"($$${"sn":"GW00A1B2C3","seq":2,"protocolVersion":2,"cmdType":3,"l1Data":"AAAA"}###)"
      "$$$[1]###\xFF###"));
  return true;
}();

// FNV-1a: the good frames' sequence numbers come from the input, so that no frame of the input
// can answer their callbacks first.
std::int64_t seqOf(std::string_view input) {
  std::uint64_t hash = 14695981039346656037u;
  for (const char c : input) {
    hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211u;
  }
  return static_cast<std::int64_t>(hash >> 24) + 1; // positive, within any reader's range
}

std::string goodCommand(std::int64_t seq) {
  return R"({"sn":")" + std::string(kTailSn) + R"(","seq":)" + std::to_string(seq) +
         R"(,"cmd":"getAck","mom_son":{"rfInstall":"1","rlyMask":"1","rlyStatus":"1"}})";
}

struct Tail {
  const void *result = nullptr;
  int runs = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static_cast<void>(kSetUp);
  if (size == 0) {
    return 0;
  }
  const std::string_view input(reinterpret_cast<const char *>(data), size);
  auto stream = vaxo::fuzz::decodeStream(input.substr(1));
  const std::size_t fuzzedBytes = stream.text.size();

  const std::int64_t seq = seqOf(input);
  Tail v1, v2;
  auto &callbacks = vaxo::CommandResponseCallbackCache::shared();
  const auto expect = [&](Tail &tail, std::int64_t tailSeq) {
    callbacks.insertCallback(kTailSn, vaxo::Cmd::GetAck, tailSeq,
                             [&tail, tailSeq](const std::string &sn, vaxo::Cmd cmd,
                                              std::int64_t answerSeq, const auto &result) {
                               if (sn != kTailSn || cmd != vaxo::Cmd::GetAck ||
                                   answerSeq != tailSeq || !result || !result->baseInfo ||
                                   result->baseInfo->seq != tailSeq) {
                                 fail("a good frame's callback ran with another answer");
                               }
                               tail.result = result.get();
                               ++tail.runs;
                             });
  };
  expect(v1, seq);
  expect(v2, seq + 1);
  std::string v1Command = goodCommand(seq);
  v1Command.insert(v1Command.size() - 1, R"(,"protocolVersion":1)");
  const auto v2Envelope = vaxo::L1DataCryptor::encode(goodCommand(seq + 1));
  if (!v2Envelope) {
    fail("the good V2 command has no envelope");
  }
  // The good frames come in chunks of their own, so that the bound of the last fuzzed chunk
  // does not grow by theirs.
  if (fuzzedBytes > 0 && (stream.cuts.empty() || stream.cuts.back() < fuzzedBytes)) {
    stream.cuts.push_back(fuzzedBytes);
  }
  stream.text += "###$$$" + v1Command + "###@@@" + *v2Envelope + "###";
  const auto ends = vaxo::fuzz::chunkEnds(data[0], stream);

  // The good frames' results, the latest last.
  const void *last[2] = {nullptr, nullptr};
  const std::size_t before = vaxo::test::heap::counts.bytesInUse;
  {
    vaxo::StickPackageHandler handler;
    std::size_t from = 0;
    for (const std::size_t end : ends) {
      const std::string_view chunk = std::string_view(stream.text).substr(from, end - from);
      // What the splitter carries is never more than the cap, and never more than was fed.
      const std::size_t read =
          std::min(from, vaxo::StickPackageHandler::kMaxFrameBytes) + chunk.size();
      std::vector<vaxo::detail::SplitFrame> messages;
      {
        vaxo::test::heap::Budget heap("one split", kBytesPerReadByte * read + kSlack);
        messages = vaxo::detail::splitFrames(handler, chunk);
      }
      {
        std::size_t frameBytes = 0;
        for (const auto &message : messages) {
          frameBytes += message.bytes;
        }
        const std::size_t bound =
            vaxo::Parser::kMaxBytesPerCall + vaxo::Parser::kMaxBytesPerFrameByte * frameBytes +
            vaxo::detail::ByteBudget::blockBytes(messages.size() *
                                                 sizeof(vaxo::Parser::Results::value_type));
        const std::size_t passing = kPassingBytesPerReadByte * read + kSlack;
        vaxo::detail::ByteBudget charged(vaxo::Parser::kMaxBytesPerCall);
        vaxo::test::heap::Budget heap("reading the messages of one call", bound + passing);
        const auto results = vaxo::detail::readMessages(messages, charged);
        if (heap.peakAbove() > charged.peak() + passing) {
          std::fprintf(stderr, "reading held %zu bytes and charged at most %zu\n", heap.peakAbove(),
                       charged.peak());
          std::abort();
        }
        if (charged.peak() > bound) {
          std::fprintf(stderr, "reading charged %zu bytes, more than the %zu its frames allow\n",
                       charged.peak(), bound);
          std::abort();
        }
        if (heap.allocatedSince() > kWorkPerBound * (bound + passing)) {
          std::fprintf(stderr, "reading allocated %zu bytes in all, for a bound of %zu\n",
                       heap.allocatedSince(), bound);
          std::abort();
        }
        for (const auto &result : results) {
          last[0] = last[1];
          last[1] = result.get() == v1.result || result.get() == v2.result ? result.get() : nullptr;
        }
      }
      messages.clear();
      messages.shrink_to_fit();
      from = end;
      const std::size_t fed = std::min(from, vaxo::StickPackageHandler::kMaxFrameBytes);
      const std::size_t inUse = vaxo::test::heap::counts.bytesInUse;
      const std::size_t held = inUse > before ? inUse - before : 0;
      if (held > kBytesPerFedByte * fed + kSlack) {
        std::fprintf(stderr, "the parser holds %zu bytes after %zu bytes fed\n", held, from);
        std::abort();
      }
    }
  }
  if (v1.runs != 1 || v2.runs != 1) {
    std::fprintf(stderr, "after %zu fuzzed bytes the good V1 callback ran %d times, V2 %d times\n",
                 fuzzedBytes, v1.runs, v2.runs);
    std::abort();
  }
  if (last[0] != v1.result || last[1] != v2.result) {
    fail("the good frames are not the last two results");
  }
  return 0;
}

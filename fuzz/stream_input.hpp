#pragma once

// How the targets over a received stream read their input. A byte-level fuzzer rarely writes a
// frame of a megabyte or a readable V2 envelope, so a few control bytes, which no JSON text
// holds unescaped, stand for what it cannot write itself:
//
//   byte 0          the cutting: with bit 7 the stream comes in one chunk; otherwise in chunks
//                   of 0 to 1 + (bits 0-5) bytes, times 4096 with bit 6 (more for a long
//                   stream), drawn from a generator seeded with the byte;
//   0x01 L c c c P  a run: the 1 + (L & 15) bytes P repeated up to the 24-bit count c (most
//                   significant byte first) of bytes, so that a few bytes give a frame near or
//                   past the frame cap, a mask of many appliances or many entries of a list;
//   0x02 s ... 0x03 the bytes between (runs included) enciphered by the library's own L1
//                   encoder under kEnvelopeSn and the sequence number s, written as the envelope
//                   JSON: the text the parser opens is then fuzzed, not only a few fixed seeds;
//                   the input's end closes an envelope left open;
//   0x04            a chunk ends here, besides the cuts of byte 0.
//
// The stream stops growing at kMaxStreamBytes, so every input stays fast.

#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/protocol/cmd.hpp>

#include "crypto/l1_envelope.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo::fuzz {

// Room for a frame past the cap with more frames behind it.
inline constexpr std::size_t kMaxStreamBytes = 3 * StickPackageHandler::kMaxFrameBytes;

// The envelopes are built under this L1_KEY_FIX_PART and serial; the parser target installs the
// same piece, so that its envelopes open to the text they were made of.
inline constexpr std::string_view kL1KeyFixPart = "Fz9!k";
inline constexpr std::string_view kEnvelopeSn = "GW00A1B2C3";

inline constexpr char kRunByte = '\x01';
inline constexpr char kEnvelopeOpenByte = '\x02';
inline constexpr char kEnvelopeCloseByte = '\x03';
inline constexpr char kCutByte = '\x04';

struct FuzzStream {
  std::string text;
  // Offsets into `text` where one chunk ends and the next begins, ascending, each in (0, size).
  std::vector<std::size_t> cuts;
};

namespace detail {

// Appends `count` bytes of `pattern` repeated, within the room left.
inline void appendRun(std::string &out, std::string_view pattern, std::size_t count,
                      std::size_t room) {
  count = std::min(count, room);
  if (pattern.empty() || count == 0) {
    return;
  }
  const std::size_t start = out.size();
  out.append(pattern.substr(0, std::min(count, pattern.size())));
  // Doubling keeps a run of megabytes to a few dozen copies.
  while (out.size() - start < count) {
    const std::size_t have = out.size() - start;
    out.append(out, start, std::min(have, count - have));
  }
}

} // namespace detail

// The stream an input stands for, as the header describes it. Everything but byte 0.
inline FuzzStream decodeStream(std::string_view input) {
  FuzzStream stream;
  std::string envelopeText;
  bool inEnvelope = false;
  std::int64_t envelopeSeq = 0;
  const auto closeEnvelope = [&] {
    // The serial is ASCII, so the encoder cannot refuse it.
    stream.text += vaxo::detail::l1Envelope({envelopeText.data(), envelopeText.size()}, kEnvelopeSn,
                                            envelopeSeq, Cmd::GetAck, kL1KeyFixPart, {}, {});
    envelopeText.clear();
    inEnvelope = false;
  };
  for (std::size_t i = 0; i < input.size(); ++i) {
    std::string &out = inEnvelope ? envelopeText : stream.text;
    // The Base64 of an envelope takes a third more than its text; the bound is a rough one.
    const std::size_t used = stream.text.size() + envelopeText.size();
    const std::size_t room = used < kMaxStreamBytes ? kMaxStreamBytes - used : 0;
    const char c = input[i];
    if (c == kRunByte) {
      const auto byteAt = [&](std::size_t at) {
        return at < input.size() ? static_cast<std::uint8_t>(input[at]) : std::uint8_t{0};
      };
      const std::size_t patternSize = 1 + (byteAt(i + 1) & 0x0F);
      const std::size_t count = (std::size_t{byteAt(i + 2)} << 16) |
                                (std::size_t{byteAt(i + 3)} << 8) | std::size_t{byteAt(i + 4)};
      const std::size_t patternAt = std::min(i + 5, input.size());
      const std::string_view pattern = input.substr(patternAt, patternSize);
      detail::appendRun(out, pattern, count, room);
      i = patternAt + pattern.size() - 1;
    } else if (c == kEnvelopeOpenByte && !inEnvelope) {
      inEnvelope = true;
      envelopeSeq = i + 1 < input.size() ? static_cast<std::uint8_t>(input[++i]) : 0;
    } else if (c == kEnvelopeCloseByte && inEnvelope) {
      closeEnvelope();
    } else if (c == kCutByte && !inEnvelope) {
      if (!stream.text.empty() &&
          (stream.cuts.empty() || stream.cuts.back() < stream.text.size())) {
        stream.cuts.push_back(stream.text.size());
      }
    } else if (room > 0) {
      out += c;
    }
  }
  if (inEnvelope) {
    closeEnvelope();
  }
  return stream;
}

// The chunk ends of the cutting that byte 0 picks, merged with the stream's own cuts, ascending
// and within (0, size); the last chunk ends at the stream's end.
inline std::vector<std::size_t> chunkEnds(std::uint8_t cutting, const FuzzStream &stream) {
  std::vector<std::size_t> ends = stream.cuts;
  if ((cutting & 0x80) == 0) {
    std::minstd_rand random(cutting + 1u);
    // A long stream in short chunks would spend its time in the calls, as every chunk of an open
    // frame writes its line: a thousand chunks at most.
    constexpr std::size_t kMostChunks = 1024;
    const std::size_t longest =
        std::max<std::size_t>((1 + (cutting & 0x3Fu)) * ((cutting & 0x40) != 0 ? 4096 : 1),
                              2 * stream.text.size() / kMostChunks);
    // Empty chunks too.
    for (std::size_t at = random() % (longest + 1); at < stream.text.size();
         at += random() % (longest + 1)) {
      ends.push_back(at);
    }
  }
  std::sort(ends.begin(), ends.end());
  ends.erase(std::remove(ends.begin(), ends.end(), std::size_t{0}), ends.end());
  ends.push_back(stream.text.size());
  return ends;
}

} // namespace vaxo::fuzz

// Base64 beside OpenSSL's block functions on the same data. Throughput counts the plain bytes in
// both directions, so the rates of a pair compare directly.
//
// Like with like: the "intoBuffer" rows and OpenSSL write into one buffer kept for the whole run.
// The "allocating" rows are the public calls, which return a fresh vector each time: what a
// caller pays.
#include <vaxo/crypto/base64.hpp>

#include "bench_support.hpp"
#include "crypto/base64_internal.hpp"

#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using vaxo::detail::base64EncodedSize;
using vaxo::detail::base64MaxDecodedSize;

// The seed is fixed, so each call with the same n returns the same bytes, and the encode and
// decode rows of one size all work on the same data. The distribution draws int because the
// standard does not define it for 8-bit types, hence the narrowing below.
std::vector<std::uint8_t> randomBytes(std::size_t n) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> out(n);
  for (auto &b : out) {
    b = static_cast<std::uint8_t>(byte(rng));
  }
  return out;
}

// Input of the decode rows: the text of the same random bytes the encode rows use. Callers build
// it before their timed loop, so the encoding costs them nothing.
std::vector<std::uint8_t> encoded(benchmark::State &state) {
  return vaxo::Base64::encoder().encode(randomBytes(static_cast<std::size_t>(state.range(0))));
}

// Call it after the loop, when the iteration count is final. It uses the argument, not the text
// length: at 1024 a decode row reads 1368 padded characters but still reports 1024 bytes per
// iteration.
void setBytes(benchmark::State &state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void encodeAllocating(benchmark::State &state) {
  const auto data = randomBytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // The vector is created and destroyed inside the loop, so each iteration pays for its
    // allocation and its release.
    auto out = vaxo::Base64::encoder().encode(data);
    benchmark::DoNotOptimize(out.data());
  }
  setBytes(state);
}

void encodeIntoBuffer(benchmark::State &state) {
  const auto data = randomBytes(static_cast<std::size_t>(state.range(0)));
  std::vector<char> out(base64EncodedSize(data.size()));
  for (auto _ : state) {
    vaxo::detail::base64EncodeInto(data, out.data());
    benchmark::DoNotOptimize(out.data());
    // Each iteration overwrites the same buffer and nothing reads it. The pointer handed over
    // above and this barrier together keep the compiler from dropping the stores as dead.
    benchmark::ClobberMemory();
  }
  setBytes(state);
}

void opensslEncodeBlock(benchmark::State &state) {
  const auto data = randomBytes(static_cast<std::size_t>(state.range(0)));
  std::vector<unsigned char> out(base64EncodedSize(data.size()) + 1); // it adds a NUL
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EVP_EncodeBlock(out.data(), data.data(), static_cast<int>(data.size())));
    benchmark::ClobberMemory();
  }
  setBytes(state);
}

void decodeAllocating(benchmark::State &state) {
  const auto text = encoded(state);
  for (auto _ : state) {
    auto out = vaxo::Base64::decoder().decode(text);
    benchmark::DoNotOptimize(out.data());
  }
  setBytes(state);
}

void decodeIntoBuffer(benchmark::State &state) {
  const auto text = encoded(state);
  std::vector<std::uint8_t> out(base64MaxDecodedSize(text.size()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(vaxo::detail::base64DecodeInto(text, out.data()));
    benchmark::ClobberMemory();
  }
  setBytes(state);
}

// The text comes straight from the encoder, so this row and the next show what the lenient decoder
// costs on well-formed input, not on text with stray characters.
void lenientAllocating(benchmark::State &state) {
  const auto text = encoded(state);
  for (auto _ : state) {
    auto out = vaxo::detail::base64DecodeLenient(text);
    benchmark::DoNotOptimize(out.data());
  }
  setBytes(state);
}

void lenientIntoBuffer(benchmark::State &state) {
  const auto text = encoded(state);
  std::vector<std::uint8_t> out(base64MaxDecodedSize(text.size()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(vaxo::detail::base64DecodeLenientInto(text, out.data()));
    benchmark::ClobberMemory();
  }
  setBytes(state);
}

void opensslDecodeBlock(benchmark::State &state) {
  const auto text = encoded(state);
  // EVP_DecodeBlock writes three bytes for every four characters and counts padding as zero bytes.
  // For 1024 plain bytes the text has 1368 characters and 1368 / 4 * 3 = 1026 bytes are written,
  // so a buffer of the plain size would be overrun by two.
  std::vector<unsigned char> out(text.size() / 4 * 3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EVP_DecodeBlock(out.data(), text.data(), static_cast<int>(text.size())));
    benchmark::ClobberMemory();
  }
  setBytes(state);
}

} // namespace

int main(int argc, char **argv) {
  using vaxo::bench::add;
  using vaxo::bench::compare;
  using vaxo::bench::named;
  // Both sizes leave one byte over after division by three, so each run also passes through the
  // padded last group.
  for (const std::int64_t size : {1024, 64 * 1024}) {
    add("encode/vaxo/intoBuffer", encodeIntoBuffer)->Arg(size);
    add("encode/vaxo/allocating", encodeAllocating)->Arg(size);
    add("encode/openssl/EVP_EncodeBlock", opensslEncodeBlock)->Arg(size);
    add("decode/vaxo/intoBuffer", decodeIntoBuffer)->Arg(size);
    add("decode/vaxo/allocating", decodeAllocating)->Arg(size);
    add("decode/vaxo/lenient/intoBuffer", lenientIntoBuffer)->Arg(size);
    add("decode/vaxo/lenient/allocating", lenientAllocating)->Arg(size);
    add("decode/openssl/EVP_DecodeBlock", opensslDecodeBlock)->Arg(size);

    // Google Benchmark appends the argument to a row's name, as in "encode/vaxo/intoBuffer/1024".
    // The comparisons must use that full name, so a row renamed above has to be renamed below too.
    const std::string at = named("/", std::to_string(size));
    for (const char *row : {"encode/vaxo/intoBuffer", "encode/vaxo/allocating"}) {
      compare(named(row, at), named("encode/openssl/EVP_EncodeBlock", at));
    }
    for (const char *row : {"decode/vaxo/intoBuffer", "decode/vaxo/allocating",
                            "decode/vaxo/lenient/intoBuffer", "decode/vaxo/lenient/allocating"}) {
      compare(named(row, at), named("decode/openssl/EVP_DecodeBlock", at));
    }
  }
  return vaxo::bench::run(argc, argv);
}

// RC4 beside OpenSSL's low-level RC4 on the same key and data.
//
// Like with like: the "intoBuffer" rows and OpenSSL write into one buffer kept for the whole run;
// the "allocating" row is RC4Encoder::encode, which returns a fresh vector each time. The
// "message" rows are what the L1 envelope pays per message: the schedule of a fresh 16-byte key,
// then 160 bytes.
#include <vaxo/crypto/rc4_encoder.hpp>

#include "bench_support.hpp"

// OpenSSL 3 deprecates the low-level calls but still carries them in libcrypto (its EVP RC4 lives
// in the legacy provider); they serve only as the reference here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kKeyBytes = 16;
constexpr std::size_t kMessageBytes = 160;

// The same seed always gives the same bytes, so both libraries get identical input. Callers use
// seed 1 for the key and 2 for the data; with one seed for both, the key would equal the first 16
// bytes of the data.
std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> out(n);
  for (auto &b : out) {
    b = static_cast<std::uint8_t>(byte(rng));
  }
  return out;
}

void setBytes(benchmark::State &state, std::int64_t perIteration) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * perIteration);
}

void streamAllocating(benchmark::State &state) {
  const auto key = randomBytes(kKeyBytes, 1);
  const auto data = randomBytes(static_cast<std::size_t>(state.range(0)), 2);
  // Built before the loop, so setting up the encoder is not part of the measured time.
  vaxo::RC4Encoder rc4(key);
  for (auto _ : state) {
    // The length is passed as a 32-bit signed value; the largest size registered in main, 65536,
    // fits easily.
    auto out = rc4.encode(data, 0, static_cast<std::int32_t>(data.size()));
    benchmark::DoNotOptimize(out.data());
  }
  setBytes(state, state.range(0));
}

void streamIntoBuffer(benchmark::State &state) {
  const auto key = randomBytes(kKeyBytes, 1);
  const auto data = randomBytes(static_cast<std::size_t>(state.range(0)), 2);
  vaxo::detail::Rc4Stream rc4(key);
  std::vector<std::uint8_t> out(data.size());
  for (auto _ : state) {
    rc4.apply(data.data(), out.data(), data.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  setBytes(state, state.range(0));
}

void opensslStream(benchmark::State &state) {
  const auto key = randomBytes(kKeyBytes, 1);
  const auto data = randomBytes(static_cast<std::size_t>(state.range(0)), 2);
  RC4_KEY rc4;
  // The key schedule runs once, untimed. RC4 then advances the state in rc4, so each iteration
  // continues the keystream and writes different output for the same data; the work per byte stays
  // the same.
  RC4_set_key(&rc4, static_cast<int>(key.size()), key.data());
  std::vector<unsigned char> out(data.size());
  for (auto _ : state) {
    RC4(&rc4, data.size(), data.data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  setBytes(state, state.range(0));
}

void vaxoKeySchedule(benchmark::State &state) {
  const auto key = randomBytes(kKeyBytes, 1);
  for (auto _ : state) {
    // The construction is the work being measured, so the object has to be made inside the loop.
    vaxo::detail::Rc4Stream rc4(key);
    // Nothing reads the finished state. Exposing its address, followed by the barrier, makes the
    // compiler carry out the schedule instead of removing it.
    benchmark::DoNotOptimize(&rc4);
    benchmark::ClobberMemory();
  }
  // A schedule has no data length, so these rows report items per second rather than bytes.
  state.SetItemsProcessed(state.iterations());
}

void opensslKeySchedule(benchmark::State &state) {
  const auto key = randomBytes(kKeyBytes, 1);
  RC4_KEY rc4;
  for (auto _ : state) {
    // RC4_set_key rewrites the whole state, so one RC4_KEY can serve every iteration with nothing
    // carried over from the last.
    RC4_set_key(&rc4, static_cast<int>(key.size()), key.data());
    benchmark::DoNotOptimize(&rc4);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void vaxoMessage(benchmark::State &state) {
  const auto key = randomBytes(kKeyBytes, 1);
  const auto data = randomBytes(kMessageBytes, 2);
  std::vector<std::uint8_t> out(data.size());
  for (auto _ : state) {
    // The stream is rebuilt for each message. Moved out of the loop, it would leave only the 160
    // bytes to be timed, and the row would no longer match the OpenSSL one. The output buffer
    // stays outside so that no allocation is counted.
    vaxo::detail::Rc4Stream rc4(key);
    rc4.apply(data.data(), out.data(), data.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void opensslMessage(benchmark::State &state) {
  const auto key = randomBytes(kKeyBytes, 1);
  const auto data = randomBytes(kMessageBytes, 2);
  std::vector<unsigned char> out(data.size());
  RC4_KEY rc4;
  for (auto _ : state) {
    // The key must be set again before each RC4 call, because the previous message has advanced
    // the state.
    RC4_set_key(&rc4, static_cast<int>(key.size()), key.data());
    RC4(&rc4, data.size(), data.data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char **argv) {
  using vaxo::bench::add;
  using vaxo::bench::compare;
  using vaxo::bench::named;
  // Only the stream rows depend on a size. The key schedule and message rows do fixed work, so
  // they are registered once, after the loop.
  for (const std::int64_t size : {1024, 64 * 1024}) {
    add("stream/vaxo/intoBuffer", streamIntoBuffer)->Arg(size);
    add("stream/vaxo/allocating", streamAllocating)->Arg(size);
    add("stream/openssl/RC4", opensslStream)->Arg(size);
    // Arg adds the size to the row's name, so the comparisons need the same suffix, for example
    // "stream/openssl/RC4/1024".
    const std::string at = named("/", std::to_string(size));
    compare(named("stream/vaxo/intoBuffer", at), named("stream/openssl/RC4", at));
    compare(named("stream/vaxo/allocating", at), named("stream/openssl/RC4", at));
  }
  add("keySchedule/vaxo", vaxoKeySchedule);
  add("keySchedule/openssl/RC4_set_key", opensslKeySchedule);
  add("message/vaxo", vaxoMessage);
  add("message/openssl", opensslMessage);
  // These rows take no argument, so their names carry no suffix and are compared as registered.
  compare("keySchedule/vaxo", "keySchedule/openssl/RC4_set_key");
  compare("message/vaxo", "message/openssl");
  return vaxo::bench::run(argc, argv);
}

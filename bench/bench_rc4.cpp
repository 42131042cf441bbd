// RC4Encoder beside OpenSSL's low-level RC4 on the same key and data.
#include <vaxo/crypto/rc4_encoder.hpp>

#include <benchmark/benchmark.h>

// OpenSSL 3 deprecates the low-level call; it serves only as the reference here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> out(n);
  for (auto &b : out) {
    b = static_cast<std::uint8_t>(byte(rng));
  }
  return out;
}

void BM_RC4Encoder(benchmark::State &state) {
  const auto key = randomBytes(16, 1);
  const auto data = randomBytes(static_cast<std::size_t>(state.range(0)), 2);
  vaxo::RC4Encoder rc4(key);
  for (auto _ : state) {
    auto out = rc4.encode(data, 0, static_cast<std::int32_t>(data.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_OpenSslRC4(benchmark::State &state) {
  const auto key = randomBytes(16, 1);
  const auto data = randomBytes(static_cast<std::size_t>(state.range(0)), 2);
  RC4_KEY rc4;
  RC4_set_key(&rc4, static_cast<int>(key.size()), key.data());
  std::vector<unsigned char> out(data.size());
  for (auto _ : state) {
    RC4(&rc4, data.size(), data.data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_RC4Encoder)->Arg(1024)->Arg(64 * 1024);
BENCHMARK(BM_OpenSslRC4)->Arg(1024)->Arg(64 * 1024);

} // namespace

BENCHMARK_MAIN();

// Base64 beside OpenSSL's block functions on the same data. Throughput counts the plain bytes in
// both directions, so the rates of a pair compare directly.
#include <vaxo/crypto/base64.hpp>

#include "crypto/base64_internal.hpp"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<std::uint8_t> randomBytes(std::size_t n) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> out(n);
  for (auto &b : out) {
    b = static_cast<std::uint8_t>(byte(rng));
  }
  return out;
}

void setBytes(benchmark::State &state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_Base64Encode(benchmark::State &state) {
  const auto data = randomBytes(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto out = vaxo::Base64::encoder().encode(data);
    benchmark::DoNotOptimize(out.data());
  }
  setBytes(state);
}

void BM_OpenSslEncodeBlock(benchmark::State &state) {
  const auto data = randomBytes(static_cast<std::size_t>(state.range(0)));
  std::vector<unsigned char> out((data.size() + 2) / 3 * 4 + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EVP_EncodeBlock(out.data(), data.data(), static_cast<int>(data.size())));
    benchmark::ClobberMemory();
  }
  setBytes(state);
}

void BM_Base64Decode(benchmark::State &state) {
  const auto encoded =
      vaxo::Base64::encoder().encode(randomBytes(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    auto out = vaxo::Base64::decoder().decode(encoded);
    benchmark::DoNotOptimize(out.data());
  }
  setBytes(state);
}

void BM_Base64DecodeLenient(benchmark::State &state) {
  const auto encoded =
      vaxo::Base64::encoder().encode(randomBytes(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    auto out = vaxo::detail::base64DecodeLenient(encoded);
    benchmark::DoNotOptimize(out.data());
  }
  setBytes(state);
}

void BM_OpenSslDecodeBlock(benchmark::State &state) {
  const auto encoded =
      vaxo::Base64::encoder().encode(randomBytes(static_cast<std::size_t>(state.range(0))));
  std::vector<unsigned char> out(encoded.size() / 4 * 3);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EVP_DecodeBlock(out.data(), encoded.data(), static_cast<int>(encoded.size())));
    benchmark::ClobberMemory();
  }
  setBytes(state);
}

BENCHMARK(BM_Base64Encode)->Arg(1024)->Arg(64 * 1024);
BENCHMARK(BM_OpenSslEncodeBlock)->Arg(1024)->Arg(64 * 1024);
BENCHMARK(BM_Base64Decode)->Arg(1024)->Arg(64 * 1024);
BENCHMARK(BM_Base64DecodeLenient)->Arg(1024)->Arg(64 * 1024);
BENCHMARK(BM_OpenSslDecodeBlock)->Arg(1024)->Arg(64 * 1024);

} // namespace

BENCHMARK_MAIN();

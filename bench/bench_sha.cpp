// SHA-256 and SHA-512 of the library beside OpenSSL's EVP digests on the same inputs; the ratio of
// a pair's times is the figure to read. OPENSSL_ia32cap=:~0x20000000 keeps OpenSSL off the SHA
// extensions; the library's own SHA-256 uses them where the processor has them, so the portable
// SHA-256 rounds are measured on their own as well.
#include <vaxo/crypto/sha256_pure.hpp>
#include <vaxo/crypto/sha512_pure.hpp>

#include "crypto/sha_compress.hpp"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

std::vector<std::uint8_t> message(std::int64_t size) {
  std::vector<std::uint8_t> m(static_cast<std::size_t>(size));
  for (std::size_t i = 0; i < m.size(); ++i) {
    m[i] = static_cast<std::uint8_t>(i * 131 + 7);
  }
  return m;
}

template <class Sha> void vaxoOneShot(benchmark::State &state) {
  const auto m = message(state.range(0));
  for (auto _ : state) {
    auto d = Sha::digest(m);
    benchmark::DoNotOptimize(d.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

template <class Sha> void vaxoMultipart(benchmark::State &state) {
  const auto m = message(state.range(0));
  for (auto _ : state) {
    Sha sha;
    sha.update(m);
    auto d = sha.digest();
    benchmark::DoNotOptimize(d.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The whole blocks of the message through the portable rounds, whatever the processor offers.
void vaxoSha256PortableBlocks(benchmark::State &state) {
  const auto m = message(state.range(0));
  for (auto _ : state) {
    auto h = vaxo::detail::Sha256Family::iv;
    vaxo::detail::shaCompressPortable<vaxo::detail::Sha256Family>(h, m.data(), m.size() / 64);
    benchmark::DoNotOptimize(h.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// One fetched digest and one context for the whole run, so that OpenSSL pays no per-call lookup.
void openssl(benchmark::State &state, const char *name) {
  const auto m = message(state.range(0));
  std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(EVP_MD_fetch(nullptr, name, nullptr),
                                                     EVP_MD_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!md || !ctx) {
    throw std::runtime_error("OpenSSL digest unavailable");
  }
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  for (auto _ : state) {
    if (EVP_DigestInit_ex2(ctx.get(), md.get(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), m.data(), m.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out, &len) != 1) {
      throw std::runtime_error("OpenSSL digest failed");
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void opensslSha256(benchmark::State &state) { openssl(state, "SHA256"); }
void opensslSha512(benchmark::State &state) { openssl(state, "SHA512"); }

} // namespace

namespace {

// On a shared machine the fastest of several repetitions (--benchmark_repetitions) is the
// steadiest figure; the minimum time is reported beside the mean and median (its
// bytes_per_second is the minimum of that counter, not the rate of the fastest run).
double fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

void sizes(benchmark::internal::Benchmark *b) {
  b->Arg(64)->Arg(1024)->Arg(65536)->ComputeStatistics("min", fastest);
}

} // namespace

BENCHMARK(vaxoOneShot<vaxo::Sha256Pure>)->Apply(sizes);
BENCHMARK(vaxoMultipart<vaxo::Sha256Pure>)->Apply(sizes);
BENCHMARK(vaxoSha256PortableBlocks)->Arg(65536)->ComputeStatistics("min", fastest);
BENCHMARK(opensslSha256)->Apply(sizes);
BENCHMARK(vaxoOneShot<vaxo::Sha512Pure>)->Apply(sizes);
BENCHMARK(vaxoMultipart<vaxo::Sha512Pure>)->Apply(sizes);
BENCHMARK(opensslSha512)->Apply(sizes);

BENCHMARK_MAIN();

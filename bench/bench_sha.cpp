// SHA-256 and SHA-512 of the library beside OpenSSL's EVP digests on the same inputs.
//
// OpenSSL is measured twice: with one fetched digest and one context for the whole run (no
// per-call lookup), and with the one-shot EVP_Digest, which sets up a context per call as the
// library's one-shot digest does; at 64 bytes that set-up is most of the work.
//
// The library's SHA-256 uses the processor's SHA instructions where it has them, and its SHA-512
// a vector message schedule. The "portable" rows force the plain rounds for whole digests
// (one-shot and multipart). To compare the SHA-256 ones like with like, keep OpenSSL off the SHA
// extensions too: OPENSSL_ia32cap=:~0x20000000 bench_sha
#include <vaxo/crypto/sha256_pure.hpp>
#include <vaxo/crypto/sha512_pure.hpp>

#include "bench_support.hpp"
#include "crypto/sha_compress.hpp"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> message(std::int64_t size) {
  std::vector<std::uint8_t> m(static_cast<std::size_t>(size));
  for (std::size_t i = 0; i < m.size(); ++i) {
    m[i] = static_cast<std::uint8_t>(i * 131 + 7);
  }
  return m;
}

void setBytes(benchmark::State &state) {
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Keeps the portable path forced for one row only, whichever order the rows run in.
class PathScope {
public:
  explicit PathScope(bool portable) { vaxo::detail::shaForcePortable(portable); }
  ~PathScope() { vaxo::detail::shaForcePortable(false); }
  PathScope(const PathScope &) = delete;
  PathScope &operator=(const PathScope &) = delete;
};

template <class Sha> void vaxoOneShot(benchmark::State &state, bool portable) {
  const auto m = message(state.range(0));
  const PathScope path(portable);
  for (auto _ : state) {
    auto d = Sha::digest(m);
    benchmark::DoNotOptimize(d.data());
  }
  setBytes(state);
}

template <class Sha> void vaxoMultipart(benchmark::State &state, bool portable) {
  const auto m = message(state.range(0));
  const PathScope path(portable);
  for (auto _ : state) {
    Sha sha;
    sha.update(m);
    auto d = sha.digest();
    benchmark::DoNotOptimize(d.data());
  }
  setBytes(state);
}

void opensslFetched(benchmark::State &state, const char *name) {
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
  setBytes(state);
}

void opensslOneShot(benchmark::State &state, const EVP_MD *md) {
  const auto m = message(state.range(0));
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  for (auto _ : state) {
    if (EVP_Digest(m.data(), m.size(), out, &len, md, nullptr) != 1) {
      throw std::runtime_error("OpenSSL digest failed");
    }
    benchmark::DoNotOptimize(out);
  }
  setBytes(state);
}

constexpr std::int64_t kSizes[] = {64, 1024, 65536};

template <class Sha> void family(const std::string &prefix, const char *name, const EVP_MD *md) {
  const std::string oneShot = prefix + "/vaxo/oneShot";
  const std::string multipart = prefix + "/vaxo/multipart";
  const std::string portableOneShot = prefix + "/vaxo/portable/oneShot";
  const std::string portableMultipart = prefix + "/vaxo/portable/multipart";
  const std::string fetched = prefix + "/openssl/fetchedContext";
  const std::string evpDigest = prefix + "/openssl/EVP_Digest";
  for (const auto size : kSizes) {
    vaxo::bench::add(oneShot, vaxoOneShot<Sha>, false)->Arg(size);
    vaxo::bench::add(multipart, vaxoMultipart<Sha>, false)->Arg(size);
    vaxo::bench::add(portableOneShot, vaxoOneShot<Sha>, true)->Arg(size);
    vaxo::bench::add(portableMultipart, vaxoMultipart<Sha>, true)->Arg(size);
    vaxo::bench::add(fetched, opensslFetched, name)->Arg(size);
    vaxo::bench::add(evpDigest, opensslOneShot, md)->Arg(size);

    const std::string at = vaxo::bench::named("/", std::to_string(size));
    for (const auto &row : {oneShot, multipart, portableOneShot, portableMultipart}) {
      vaxo::bench::compare(row + at, fetched + at);
    }
    // A one-shot digest against a one-shot digest: both set up their state per call.
    vaxo::bench::compare(oneShot + at, evpDigest + at);
    vaxo::bench::compare(portableOneShot + at, evpDigest + at);
  }
}

} // namespace

int main(int argc, char **argv) {
  family<vaxo::Sha256Pure>("sha256", "SHA256", EVP_sha256());
  family<vaxo::Sha512Pure>("sha512", "SHA512", EVP_sha512());
  return vaxo::bench::run(argc, argv);
}

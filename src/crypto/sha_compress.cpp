/*
 * Folds whole message blocks into an SHA-2 state, choosing among implementations that compute the
 * same function. Both shaCompress specialisations first consult a process-wide flag that can force
 * the portable code. SHA-256 otherwise uses the processor's SHA instructions when a run-time check
 * finds them, and SHA-512 uses an SSE2 schedule when the build has SSE2. Each implementation loads
 * the state into working variables, runs the rounds for a block while extending a sixteen-word
 * message ring in place, then adds the result back before the next block. Padding and length are
 * the caller's job.
 */
#include "crypto/sha_compress.hpp"

#include <atomic>
#include <bit>
#include <utility>

#if defined(__SSE2__)
// Defined as 1 or 0 in every build, so the code below tests it with #if, not #ifdef.
#define VAXO_SHA512_VECTOR_SCHEDULE 1
#include <emmintrin.h>
#else
#define VAXO_SHA512_VECTOR_SCHEDULE 0
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// This only says that the compiler can build the SHA code, through target attributes on single
// functions. Whether the processor can run it is decided at run time.
#define VAXO_SHA256_HARDWARE 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define VAXO_SHA256_HARDWARE 0
#endif

namespace vaxo::detail {
namespace {

// Relaxed order is enough because the flag publishes no other data. It only selects between paths
// that give the same state.
std::atomic<bool> portableForced{false};

bool portableOnly() noexcept { return portableForced.load(std::memory_order_relaxed); }

// For the big sigmas all three numbers are rotations. For the small sigmas the third is a plain
// right shift, so the order within those arrays matters.
template <class Family> struct Shifts;
template <> struct Shifts<Sha256Family> {
  static constexpr int bigSigma0[3] = {2, 13, 22};
  static constexpr int bigSigma1[3] = {6, 11, 25};
  static constexpr int smallSigma0[3] = {7, 18, 3};
  static constexpr int smallSigma1[3] = {17, 19, 10};
};
template <> struct Shifts<Sha512Family> {
  static constexpr int bigSigma0[3] = {28, 34, 39};
  static constexpr int bigSigma1[3] = {14, 18, 41};
  static constexpr int smallSigma0[3] = {1, 8, 7};
  static constexpr int smallSigma1[3] = {19, 61, 6};
};

template <class Family> struct Portable {
  using Word = typename Family::Word;
  using S = Shifts<Family>;

  // Built byte by byte, so neither the host's byte order nor the alignment of p matters: bytes 01
  // 02 03 04 give 0x01020304 for a 32-bit word.
  static Word loadBigEndian(const std::uint8_t *p) {
    Word w = 0;
    for (std::size_t i = 0; i < sizeof(Word); ++i) {
      w = static_cast<Word>((w << 8) | p[i]);
    }
    return w;
  }
  static Word bigSigma0(Word x) {
    return std::rotr(x, S::bigSigma0[0]) ^ std::rotr(x, S::bigSigma0[1]) ^
           std::rotr(x, S::bigSigma0[2]);
  }
  static Word bigSigma1(Word x) {
    return std::rotr(x, S::bigSigma1[0]) ^ std::rotr(x, S::bigSigma1[1]) ^
           std::rotr(x, S::bigSigma1[2]);
  }
  static Word smallSigma0(Word x) {
    return std::rotr(x, S::smallSigma0[0]) ^ std::rotr(x, S::smallSigma0[1]) ^
           (x >> S::smallSigma0[2]);
  }
  static Word smallSigma1(Word x) {
    return std::rotr(x, S::smallSigma1[0]) ^ std::rotr(x, S::smallSigma1[1]) ^
           (x >> S::smallSigma1[2]);
  }

  // Round j of a group of sixteen, with the roles of the eight working words passed in rotated
  // order so that a run of rounds needs no moves between them. Past the first group it first
  // advances the schedule word it consumes: schedule and rounds interleave, and with j a constant
  // every ring index is one too.
  template <int j, bool expand>
  [[gnu::always_inline]] static inline void step(Word a, Word b, Word c, Word &d, Word e, Word f,
                                                 Word g, Word &h, Word *w, const Word *k) {
    if constexpr (expand) {
      // The ring slot still holds W[t-16], so += supplies that term. The other indexes are W[t-2],
      // W[t-7] and W[t-15]: for t = 18, j is 2 and they are slots 0, 11 and 3. Slot 0 must already
      // hold W[16], which is why the steps have to run in order.
      w[j] += smallSigma1(w[(j + 14) & 15]) + w[(j + 9) & 15] + smallSigma0(w[(j + 1) & 15]);
    }
    // The bracket with f ^ g takes the bit of f where e has a 1 and the bit of g where it has a 0,
    // without needing a NOT.
    const Word t1 = h + k[j] + w[j] + ((e & (f ^ g)) ^ g) + bigSigma1(e);
    const Word t2 = bigSigma0(a) + ((a & b) | (c & (a | b)));
    // The new e is written over d and the new a over h. The next step therefore passes h as its a,
    // and no other word has to move.
    d += t1;
    h = t1 + t2;
  }

  template <bool expand>
  [[gnu::always_inline]] static inline void group(Word &a, Word &b, Word &c, Word &d, Word &e,
                                                  Word &f, Word &g, Word &h, Word *w,
                                                  const Word *k) {
    // Each call shifts the argument list by one place. After eight steps the names are back where
    // they began, so the group ends with a to h in their own roles and the next group can follow
    // directly.
    step<0, expand>(a, b, c, d, e, f, g, h, w, k);
    step<1, expand>(h, a, b, c, d, e, f, g, w, k);
    step<2, expand>(g, h, a, b, c, d, e, f, w, k);
    step<3, expand>(f, g, h, a, b, c, d, e, w, k);
    step<4, expand>(e, f, g, h, a, b, c, d, w, k);
    step<5, expand>(d, e, f, g, h, a, b, c, w, k);
    step<6, expand>(c, d, e, f, g, h, a, b, w, k);
    step<7, expand>(b, c, d, e, f, g, h, a, w, k);
    step<8, expand>(a, b, c, d, e, f, g, h, w, k);
    step<9, expand>(h, a, b, c, d, e, f, g, w, k);
    step<10, expand>(g, h, a, b, c, d, e, f, w, k);
    step<11, expand>(f, g, h, a, b, c, d, e, w, k);
    step<12, expand>(e, f, g, h, a, b, c, d, w, k);
    step<13, expand>(d, e, f, g, h, a, b, c, w, k);
    step<14, expand>(c, d, e, f, g, h, a, b, w, k);
    step<15, expand>(b, c, d, e, f, g, h, a, w, k);
  }

  static void compress(std::array<Word, 8> &state, const std::uint8_t *data, std::size_t blocks) {
    constexpr std::size_t blockBytes = Family::blockBytes;
    Word a = state[0], b = state[1], c = state[2], d = state[3];
    Word e = state[4], f = state[5], g = state[6], h = state[7];
    for (std::size_t n = 0; n < blocks; ++n, data += blockBytes) {
      Word w[16];
      for (std::size_t i = 0; i < 16; ++i) {
        w[i] = loadBigEndian(data + i * sizeof(Word));
      }
      // The first sixteen rounds use the block's words as loaded. The later groups extend them, so
      // for 64 rounds t takes the values 16, 32 and 48.
      group<false>(a, b, c, d, e, f, g, h, w, Family::k.data());
      for (int t = 16; t < Family::rounds; t += 16) {
        group<true>(a, b, c, d, e, f, g, h, w, Family::k.data() + t);
      }
      // Each line updates the state and reloads the working word with the sum, ready for the next
      // block. With zero blocks the loop is skipped, data is not read and the state stays as it
      // was.
      a = state[0] += a;
      b = state[1] += b;
      c = state[2] += c;
      d = state[3] += d;
      e = state[4] += e;
      f = state[5] += f;
      g = state[6] += g;
      h = state[7] += h;
    }
  }
};

#if VAXO_SHA512_VECTOR_SCHEDULE

// SHA-512 with its message schedule two words at a time in SSE2 registers (part of every x86-64
// processor), which leaves the integer units to the rounds alone.
struct Sha512VectorSchedule {
  using Word = std::uint64_t;
  using P = Portable<Sha512Family>;

  // SSE2 has no 64-bit rotate, so two shifts are combined. n must lie in 1 to 63.
  template <int n> static __m128i rotr(__m128i x) {
    return _mm_or_si128(_mm_srli_epi64(x, n), _mm_slli_epi64(x, 64 - n));
  }
  static __m128i smallSigma0(__m128i x) {
    return _mm_xor_si128(_mm_xor_si128(rotr<1>(x), rotr<8>(x)), _mm_srli_epi64(x, 7));
  }
  static __m128i smallSigma1(__m128i x) {
    return _mm_xor_si128(_mm_xor_si128(rotr<19>(x), rotr<61>(x)), _mm_srli_epi64(x, 6));
  }
  // The high word of a, then the low word of b: the pair that straddles two ring slots.
  static __m128i straddle(__m128i a, __m128i b) {
    return _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(a), _mm_castsi128_pd(b), 1));
  }
  static __m128i load(const Word *p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
  }

  // Sigma1, the slowest term, is added last to the next e, so the other terms are ready first.
  [[gnu::always_inline]] static inline void round(Word a, Word b, Word c, Word &d, Word e, Word f,
                                                  Word g, Word &h, Word wk) {
    // wk already contains the message word plus its round constant, so the round adds both at
    // once.
    const Word hk = h + wk;
    const Word ch = (e & (f ^ g)) ^ g;
    const Word s1 = P::bigSigma1(e);
    const Word maj = (a & b) | (c & (a | b));
    d = (d + hk + ch) + s1;
    h = (hk + ch + maj) + s1 + P::bigSigma0(a);
  }

  // Rounds 2p and 2p + 1 of a group of sixteen; then, in every group but the last, the schedule
  // pair sixteen rounds ahead goes into ring slot p (which held W[t-16], W[t-15]) and its W + K
  // into wk, well before a round needs it.
  template <int p, bool expand>
  [[gnu::always_inline]] static inline void pair(Word &a, Word &b, Word &c, Word &d, Word &e,
                                                 Word &f, Word &g, Word &h, __m128i *x, Word *wk,
                                                 const Word *kNext) {
    // Two rounds rotate the roles by two places, so the argument order repeats after four pairs.
    // Pairs 0 and 4 share the first case.
    if constexpr (p % 4 == 0) {
      round(a, b, c, d, e, f, g, h, wk[2 * p]);
      round(h, a, b, c, d, e, f, g, wk[2 * p + 1]);
    } else if constexpr (p % 4 == 1) {
      round(g, h, a, b, c, d, e, f, wk[2 * p]);
      round(f, g, h, a, b, c, d, e, wk[2 * p + 1]);
    } else if constexpr (p % 4 == 2) {
      round(e, f, g, h, a, b, c, d, wk[2 * p]);
      round(d, e, f, g, h, a, b, c, wk[2 * p + 1]);
    } else {
      round(c, d, e, f, g, h, a, b, wk[2 * p]);
      round(b, c, d, e, f, g, h, a, wk[2 * p + 1]);
    }
    if constexpr (expand) {
      // With t the first new round, x[p] holds W[t-16] and W[t-15], and the straddled pairs supply
      // W[t-15], W[t-14] and then W[t-7], W[t-6]. The last term needs W[t-2] and W[t-1], both
      // known by now, which is what lets two words be computed together. For p = 0 and t = 16 that
      // is x[7], holding W[14] and W[15].
      __m128i w = _mm_add_epi64(x[p], smallSigma0(straddle(x[p], x[(p + 1) & 7])));
      w = _mm_add_epi64(w, straddle(x[(p + 4) & 7], x[(p + 5) & 7]));
      w = _mm_add_epi64(w, smallSigma1(x[(p + 7) & 7]));
      x[p] = w;
      // The two rounds above have already used these wk entries, so they can be overwritten for
      // the next group. Moving this before the rounds would feed them the wrong words.
      _mm_storeu_si128(reinterpret_cast<__m128i *>(wk + 2 * p),
                       _mm_add_epi64(w, load(kNext + 2 * p)));
    }
  }

  template <bool expand, int... p>
  [[gnu::always_inline]] static inline void
  group(Word &a, Word &b, Word &c, Word &d, Word &e, Word &f, Word &g, Word &h, __m128i *x,
        Word *wk, const Word *kNext, std::integer_sequence<int, p...>) {
    (pair<p, expand>(a, b, c, d, e, f, g, h, x, wk, kNext), ...);
  }

  static void compress(std::array<Word, 8> &state, const std::uint8_t *data, std::size_t blocks) {
    constexpr auto pairs = std::make_integer_sequence<int, 8>{};
    const Word *k = Sha512Family::k.data();
    Word a = state[0], b = state[1], c = state[2], d = state[3];
    Word e = state[4], f = state[5], g = state[6], h = state[7];
    for (std::size_t n = 0; n < blocks; ++n, data += Sha512Family::blockBytes) {
      __m128i x[8];
      Word wk[16];
      for (int i = 0; i < 8; ++i) {
        // The intrinsic takes the high lane first, so the earlier message word ends up in the low
        // lane. The straddling and the stores into wk rely on that order.
        x[i] = _mm_set_epi64x(static_cast<long long>(P::loadBigEndian(data + 16 * i + 8)),
                              static_cast<long long>(P::loadBigEndian(data + 16 * i)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(wk + 2 * i),
                         _mm_add_epi64(x[i], load(k + 2 * i)));
      }
      // With 80 rounds, t runs through 0, 16, 32 and 48. Each group prepares the following one,
      // hence the constants from t + 16, and the last of them reach k[79].
      for (int t = 0; t < Sha512Family::rounds - 16; t += 16) {
        group<true>(a, b, c, d, e, f, g, h, x, wk, k + t + 16, pairs);
      }
      // The last sixteen rounds have nothing left to prepare. The k passed here is not read.
      group<false>(a, b, c, d, e, f, g, h, x, wk, k, pairs);
      a = state[0] += a;
      b = state[1] += b;
      c = state[2] += c;
      d = state[3] += d;
      e = state[4] += e;
      f = state[5] += f;
      g = state[6] += g;
      h = state[7] += h;
    }
  }
};

#endif

#if VAXO_SHA256_HARDWARE

bool cpuHasSha256Instructions() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
    return false;
  }
  const bool ssse3 = (ecx & (1u << 9)) != 0;
  const bool sse41 = (ecx & (1u << 19)) != 0;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
    return false;
  }
  return ssse3 && sse41 && (ebx & (1u << 29)) != 0;
}

// Four rounds of the SHA extensions, and the schedule work that the four message vectors m need
// around them; g is the group of four rounds (0 to 15).
template <int g>
[[gnu::target("sha,sse4.1,ssse3"), gnu::always_inline]] inline void
shaNiGroup(__m128i &abef, __m128i &cdgh, __m128i *m, const std::uint8_t *data, __m128i byteSwap) {
  // Only the first four groups read the block. The shuffle reverses the bytes within each 32-bit
  // word, since the message is big-endian.
  if constexpr (g < 4) {
    m[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * g)),
                            byteSwap);
  }
  __m128i msg = _mm_add_epi32(
      m[g & 3], _mm_loadu_si128(reinterpret_cast<const __m128i *>(Sha256Family::k.data() + 4 * g)));
  // One instruction does two rounds and returns the new ABEF, while the old ABEF becomes the new
  // CDGH. So the result goes into cdgh, the second call swaps the arguments, and afterwards both
  // names are right again.
  cdgh = _mm_sha256rnds2_epu32(cdgh, abef, msg);
  if constexpr (g >= 3 && g < 15) {
    // Completes the vector the next group uses. The shifted pair supplies the W[t-7] terms: for g
    // = 3 it is W[9] to W[12], needed by W[16] to W[19].
    const __m128i shifted = _mm_alignr_epi8(m[g & 3], m[(g - 1) & 3], 4);
    m[(g + 1) & 3] = _mm_sha256msg2_epu32(_mm_add_epi32(m[(g + 1) & 3], shifted), m[g & 3]);
  }
  // The instruction reads only the low two lanes, so the upper two words are moved down for the
  // second pair of rounds.
  msg = _mm_shuffle_epi32(msg, 0x0e);
  abef = _mm_sha256rnds2_epu32(abef, cdgh, msg);
  // Starts the vector needed three groups later by adding the small sigma0 terms, so g = 12 is the
  // last useful case. It overwrites m[(g - 1) & 3], which the alignment above must have read
  // first.
  if constexpr (g >= 1 && g < 13) {
    m[(g - 1) & 3] = _mm_sha256msg1_epu32(m[(g - 1) & 3], m[g & 3]);
  }
}

template <int... g>
[[gnu::target("sha,sse4.1,ssse3"), gnu::always_inline]] inline void
shaNiBlock(__m128i &abef, __m128i &cdgh, const std::uint8_t *data, __m128i byteSwap,
           std::integer_sequence<int, g...>) {
  // Left uninitialised because groups 0 to 3 each fill their vector before it is read. The comma
  // fold runs the groups in ascending order.
  __m128i m[4];
  (shaNiGroup<g>(abef, cdgh, m, data, byteSwap), ...);
}

// Must be called only after sha256Hardware() returned true, as other processors would fault on
// these instructions.
[[gnu::target("sha,sse4.1,ssse3")]] void compressSha256Hardware(std::array<std::uint32_t, 8> &state,
                                                                const std::uint8_t *data,
                                                                std::size_t blocks) {
  // The instructions keep the state as the two vectors ABEF and CDGH.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bll, 0x0405060700010203ll);
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state.data()));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state.data() + 4));
  // The vector names list the highest lane first. The state loads with a in the lowest lane, hence
  // dcba. Swapping neighbours gives cdab, reversing hgfe gives efgh, and the two halves are then
  // joined into abef and cdgh.
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);
  for (std::size_t n = 0; n < blocks; ++n, data += Sha256Family::blockBytes) {
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    shaNiBlock(abef, cdgh, data, byteSwap, std::make_integer_sequence<int, 16>{});
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  // Undoes the rearrangement, so that the state is stored in the usual order a to h and either
  // path can continue from it.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
  dcba = _mm_blend_epi16(feba, dchg, 0xf0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i *>(state.data()), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i *>(state.data() + 4), hgfe);
}

bool sha256Hardware() {
  // A function-local static runs the CPUID query once, on first use, even when several threads
  // arrive together.
  static const bool present = cpuHasSha256Instructions();
  return present;
}

#else

constexpr bool sha256Hardware() { return false; }

#endif

} // namespace

template <class Family>
void shaCompressPortable(std::array<typename Family::Word, 8> &state, const std::uint8_t *data,
                         std::size_t blocks) {
  Portable<Family>::compress(state, data, blocks);
}

template <>
void shaCompress<Sha256Family>(std::array<std::uint32_t, 8> &state, const std::uint8_t *data,
                               std::size_t blocks) {
#if VAXO_SHA256_HARDWARE
  if (sha256Hardware() && !portableOnly()) {
    compressSha256Hardware(state, data, blocks);
    return;
  }
#endif
  Portable<Sha256Family>::compress(state, data, blocks);
}

template <>
void shaCompress<Sha512Family>(std::array<std::uint64_t, 8> &state, const std::uint8_t *data,
                               std::size_t blocks) {
#if VAXO_SHA512_VECTOR_SCHEDULE
  // No processor check is needed here: a build that defines __SSE2__ already assumes SSE2
  // throughout.
  if (!portableOnly()) {
    Sha512VectorSchedule::compress(state, data, blocks);
    return;
  }
#endif
  Portable<Sha512Family>::compress(state, data, blocks);
}

// Repeats the condition in shaCompress<Sha256Family>. Change both together, or the answer no
// longer matches the path taken.
bool sha256UsesHardware() { return sha256Hardware() && !portableOnly(); }

void shaForcePortable(bool portable) noexcept {
  portableForced.store(portable, std::memory_order_relaxed);
}

// The template body is visible only here, so these instantiations are what other sources link
// against. A further family would need its own line.
template void shaCompressPortable<Sha256Family>(std::array<std::uint32_t, 8> &,
                                                const std::uint8_t *, std::size_t);
template void shaCompressPortable<Sha512Family>(std::array<std::uint64_t, 8> &,
                                                const std::uint8_t *, std::size_t);

} // namespace vaxo::detail

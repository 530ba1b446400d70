// Searches for the arguments of sine_cosine_cases.h: doubles whose sine or
// cosine lies nearest to a point half-way between two doubles where the
// last terms of a series decide the rounding, and doubles nearest to
// multiples of pi/2, where the reduction's last parts do. Run once by hand;
// the table records what it found. Natively, with MPFR:
//
//   sine_cosine_hard_case_search quarter-pi sine|cosine CHUNKS [BELOW [THREADS]]
//   sine_cosine_hard_case_search half-pi [COUNT]
//
// quarter-pi scans the doubles on both sides of pi/4, outwards, CHUNKS
// chunks of 2^20 on each side, and prints every one whose result from the
// named series lies within BELOW units (default 2e-12) of a half-way point:
// below pi/4 the sine series gives sin x and the cosine series cos x, above
// it they give cos x and sin x, through x - pi/2. In a chunk the result is a
// cubic in the step, summed by finite differences in 128-bit fixed point,
// 181 bits after the binary point, from four values MPFR computes; every
// hit is confirmed by MPFR itself.
//
// half-pi prints the COUNT (default 8) doubles below 1.6e6 nearest to a
// multiple k pi/2 relative to k, with their distance: an error in the parts
// of pi/2 moves the reduced angle by k times it.
#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "numeric_checks/halfway_offset.h"

namespace ellfoci {

namespace {

// GCC's and Clang's 128-bit integer, which -Wpedantic accepts so marked.
__extension__ typedef unsigned __int128 u128;

constexpr int kPrec = 400;
constexpr int kChunkBits = 20;
constexpr int kFracBits = 181;  // 128 bits below the results' last place, 2^-53

// v * 2^181 rounded, modulo 2^128.
u128 Fixed(const mpfr_t v) {
  mpfr_t t;
  mpfr_init2(t, kPrec);
  mpfr_mul_2ui(t, v, kFracBits, MPFR_RNDN);
  mpfr_rint(t, t, MPFR_RNDN);
  mpz_t z;
  mpz_init(z);
  mpfr_get_z(z, t, MPFR_RNDN);
  mpz_fdiv_r_2exp(z, z, 128);
  uint64_t limbs[2] = {0, 0};
  size_t count = 0;
  mpz_export(limbs, &count, -1, sizeof(uint64_t), 0, 0, z);
  mpz_clear(z);
  mpfr_clear(t);
  return (static_cast<u128>(limbs[1]) << 64) | limbs[0];
}

// sin x or cos x at kPrec bits.
void Value(double x, bool sine, mpfr_t out) {
  mpfr_t mx;
  mpfr_init2(mx, 64);
  mpfr_set_d(mx, x, MPFR_RNDN);
  if (sine) {
    mpfr_sin(out, mx, MPFR_RNDN);
  } else {
    mpfr_cos(out, mx, MPFR_RNDN);
  }
  mpfr_clear(mx);
}

struct Search {
  bool sine_series;
  long chunks;
  double below;
  double base;  // the double nearest to pi/4
  std::atomic<long> next{0};
  std::mutex out;
  long hits = 0;
};

// Chunk c: even ones below pi/4, odd ones above, outwards.
void ScanChunk(Search& s, long c) {
  const double u = 0x1p-53;  // the step of the doubles in [1/2, 1)
  long m = c / 2;
  bool above = c & 1;
  long n = 1L << kChunkBits;
  double x0 = above ? s.base + static_cast<double>(m * n) * u
                    : s.base - static_cast<double>((m + 1) * n) * u;
  // Below pi/4 the sine series gives sin x; above, cos x = sin(pi/2 - x).
  bool sine = s.sine_series != above;
  mpfr_t f[4];
  for (int j = 0; j < 4; ++j) {
    mpfr_init2(f[j], kPrec);
    Value(x0 + j * u, sine, f[j]);
  }
  // Forward differences: f[j] becomes the j-th difference at x0.
  for (int k = 1; k < 4; ++k) {
    for (int j = 3; j >= k; --j) mpfr_sub(f[j], f[j], f[j - 1], MPFR_RNDN);
  }
  u128 d0 = Fixed(f[0]), d1 = Fixed(f[1]), d2 = Fixed(f[2]), d3 = Fixed(f[3]);
  for (int j = 0; j < 4; ++j) mpfr_clear(f[j]);
  const uint64_t half = uint64_t(1) << 63;
  const uint64_t window = static_cast<uint64_t>(std::ldexp(s.below, 64)) + 1;
  for (long i = 0; i < n; ++i) {
    if (static_cast<uint64_t>(d0 >> 64) - (half - window) < 2 * window) {
      double x = x0 + static_cast<double>(i) * u;
      mpfr_t v;
      mpfr_init2(v, kPrec);
      Value(x, sine, v);
      double d = HalfwayOffset(v);
      mpfr_clear(v);
      if (std::fabs(d) < s.below) {
        // The quadrant the sine and cosine take x in.
        double k = std::floor(x * 0x1.45f306dc9c883p-1 + 0.5);
        std::lock_guard<std::mutex> lock(s.out);
        s.hits++;
        printf("x=%a (%.17g) %s %+.3e units, r=%.6f, quadrant %d\n", x, x, sine ? "sin" : "cos", d,
               x - k * 1.5707963267948966, static_cast<int>(k));
        fflush(stdout);
      }
    }
    d0 += d1;
    d1 += d2;
    d2 += d3;
  }
}

int QuarterPi(bool sine_series, long chunks, double below, int threads) {
  Search s;
  s.sine_series = sine_series;
  s.chunks = chunks;
  s.below = below;
  mpfr_t pi4;
  mpfr_init2(pi4, kPrec);
  mpfr_const_pi(pi4, MPFR_RNDN);
  mpfr_div_2ui(pi4, pi4, 2, MPFR_RNDN);
  s.base = mpfr_get_d(pi4, MPFR_RNDN);
  mpfr_clear(pi4);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&s]() {
      for (long c; (c = s.next++) < 2 * s.chunks;) ScanChunk(s, c);
    });
  }
  for (std::thread& t : pool) t.join();
  printf("scanned %ld doubles either side of pi/4 for the %s series: %ld within %.3g units\n",
         chunks << kChunkBits, sine_series ? "sine" : "cosine", s.hits, below);
  return 0;
}

int HalfPi(int count) {
  struct Near {
    double x, r;
    long k;
  };
  auto nearer = [](const Near& a, const Near& b) {
    return std::fabs(a.r) / static_cast<double>(a.k) < std::fabs(b.r) / static_cast<double>(b.k);
  };
  std::vector<Near> best;
  mpfr_t half_pi, v, r;
  mpfr_inits2(kPrec, half_pi, v, r, static_cast<mpfr_ptr>(0));
  mpfr_const_pi(half_pi, MPFR_RNDN);
  mpfr_div_2ui(half_pi, half_pi, 1, MPFR_RNDN);
  for (long k = 1; static_cast<double>(k) * 1.5707963267948966 < 1.6e6; ++k) {
    mpfr_mul_ui(v, half_pi, static_cast<unsigned long>(k), MPFR_RNDN);
    double x = mpfr_get_d(v, MPFR_RNDN);
    mpfr_d_sub(r, x, v, MPFR_RNDN);
    double rd = mpfr_get_d(r, MPFR_RNDN);
    best.push_back({x, rd, k});
    if (best.size() > 4096) {
      std::sort(best.begin(), best.end(), nearer);
      best.resize(static_cast<size_t>(count));
    }
  }
  mpfr_clears(half_pi, v, r, static_cast<mpfr_ptr>(0));
  std::sort(best.begin(), best.end(), nearer);
  for (size_t i = 0; i < static_cast<size_t>(count) && i < best.size(); ++i) {
    printf("x=%a (%.17g) = %ld pi/2 %+.3e\n", best[i].x, best[i].x, best[i].k, best[i].r);
  }
  return 0;
}

}  // namespace

static int CheckMain(int argc, char** argv) {
  if (argc >= 4 && !strcmp(argv[1], "quarter-pi")) {
    bool sine = !strcmp(argv[2], "sine");
    if (!sine && strcmp(argv[2], "cosine")) return 2;
    long chunks = atol(argv[3]);
    double below = argc > 4 ? atof(argv[4]) : 2e-12;
    int threads = argc > 5 ? atoi(argv[5]) : static_cast<int>(std::thread::hardware_concurrency());
    return QuarterPi(sine, chunks, below, threads);
  }
  if (argc >= 2 && !strcmp(argv[1], "half-pi")) return HalfPi(argc > 2 ? atoi(argv[2]) : 8);
  fprintf(stderr,
          "usage: %s quarter-pi sine|cosine CHUNKS [BELOW [THREADS]]\n"
          "       %s half-pi [COUNT]\n",
          argv[0], argv[0]);
  return 2;
}

}  // namespace ellfoci

int main(int argc, char** argv) { return ellfoci::CheckMain(argc, argv); }

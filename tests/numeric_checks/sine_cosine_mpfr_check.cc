// Checks the sine and cosine against MPFR's correctly rounded ones.
//
// Every argument goes through SineCosineOf and through the fixed-point path
// alone, and through the table's estimate and the double-double estimate
// wherever each claims a safe rounding: all four must give MPFR's doubles. The arguments are the
// hard cases of sine_cosine_cases.h (whose expected values are checked against MPFR too) and a
// seeded sample, the same every run for a seed, aimed at where each path decides:
//   - every binade from the smallest subnormal to the largest double, both
//     signs;
//   - reduced angles near +-pi/4, where the series' last terms weigh most,
//     for multiples of pi/2 of every size: the moderate reduction below
//     1.6e6, the one by the bits of 2/pi above it, up to the largest double;
//   - the doubles nearest to multiples of pi/4 and pi/2 and a few units
//     either side, where the reduced angle is tiny and the parts of pi/2
//     decide it;
//   - huge arguments, from 1.6e6 (where the reduction changes) to 1.8e308;
//   - the angles the annotation sees, degrees * pi/180 for degrees written as
//     drawings write them (integers, a few decimals, huge values), most of
//     them near 45 + 90k degrees.
// It also checks the tables of 2/pi and pi/4 against MPFR's pi and the
// table of sines and cosines against MPFR's, and with --hardest lists the
// arguments whose sine or cosine came nearest to a half-way point.
//
//   sine_cosine_mpfr_check [--count N] [--seed S] [--hardest] [--first-failure]
//
// N sampled arguments in all (default 200000). --first-failure stops at the
// first mismatch. Exits 0 when MPFR agrees everywhere.
#include <mpfr.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "numeric/pi_bits.h"
#include "numeric/sine_cosine.h"
#include "numeric/sine_cosine_table.h"
#include "numeric_checks/halfway_offset.h"
#include "numeric_checks/sine_cosine_cases.h"

namespace ellfoci {

namespace {

uint64_t state;
uint64_t Next() {  // splitmix64
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
double Uniform() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

double FromBits(uint64_t b) {
  double d;
  memcpy(&d, &b, sizeof d);
  return d;
}

// y moved by steps units of the last place (negative: towards -infinity).
double Step(double y, int steps) {
  for (int j = 0; j < std::abs(steps); ++j) y = std::nextafter(y, steps < 0 ? -INFINITY : INFINITY);
  return y;
}

void Reference(double x, double* s, double* c) {
  mpfr_t mx, ms, mc;
  mpfr_inits2(53, mx, ms, mc, static_cast<mpfr_ptr>(0));
  mpfr_set_d(mx, x, MPFR_RNDN);
  mpfr_sin_cos(ms, mc, mx, MPFR_RNDN);
  *s = mpfr_get_d(ms, MPFR_RNDN);
  *c = mpfr_get_d(mc, MPFR_RNDN);
  mpfr_clears(mx, ms, mc, static_cast<mpfr_ptr>(0));
}

// How near v (at 200 bits) lies to a half-way point, in units of the last
// place of its double: 0 on the point, 0.5 on a double.
double HalfwayDistance(mpfr_t v) { return mpfr_zero_p(v) ? 0.5 : std::fabs(HalfwayOffset(v)); }

struct Hard {
  double x, distance;
  bool sine;
};
std::vector<Hard> hardest;

void Consider(double x) {
  mpfr_t mx, ms, mc;
  mpfr_inits2(200, mx, ms, mc, static_cast<mpfr_ptr>(0));
  mpfr_set_d(mx, x, MPFR_RNDN);
  mpfr_sin_cos(ms, mc, mx, MPFR_RNDN);
  hardest.push_back({x, HalfwayDistance(ms), true});
  hardest.push_back({x, HalfwayDistance(mc), false});
  mpfr_clears(mx, ms, mc, static_cast<mpfr_ptr>(0));
  if (hardest.size() > 200) {
    std::sort(hardest.begin(), hardest.end(),
              [](const Hard& a, const Hard& b) { return a.distance < b.distance; });
    hardest.resize(20);
  }
}

long checked = 0, failures = 0, refused = 0, table_refused = 0;
bool want_hardest = false;
bool first_failure = false;

void Fail() {
  ++failures;
  if (first_failure) {
    printf("stopped at the first mismatch\n");
    exit(1);
  }
}

void Check(double x) {
  if (!std::isfinite(x)) return;
  checked++;
  double s, c;
  Reference(x, &s, &c);
  SineCosine got = SineCosineOf(x);
  auto report = [&](const char* path, SineCosine v) {
    if (v.sine == s && v.cosine == c && std::signbit(v.sine) == std::signbit(s)) return;
    if (failures < 20) {
      printf("MISMATCH %s x=%a: sin %a (MPFR %a), cos %a (MPFR %a)\n", path, x, v.sine, s, v.cosine,
             c);
    }
    Fail();
  };
  report("SineCosineOf", got);
  if (std::fabs(x) >= 0x1p-27) {
    report("precise", PreciseSineCosine(x));
    SineCosine first;
    if (TableSineCosine(x, &first)) {
      report("table", first);
    } else {
      table_refused++;
    }
    SineCosine quick;
    if (QuickSineCosine(x, &quick)) {
      report("quick", quick);
    } else {
      refused++;
    }
  }
  if (want_hardest) Consider(x);
}

// The table's expected values are MPFR's, and every path gives them, with
// either sign of the argument.
void HardCases() {
  for (const HardCase& h : kHardCases) {
    double s, c;
    Reference(h.x, &s, &c);
    if (s != h.sine || c != h.cosine) {
      printf("MISMATCH table \"%s\": expects sin %a, cos %a; MPFR %a, %a\n", h.name, h.sine,
             h.cosine, s, c);
      Fail();
    }
    Check(h.x);
    Check(-h.x);
  }
}

// The double nearest to v * 2^scale.
double Nearest(mpfr_t v, long scale) {
  mpfr_t t;
  mpfr_init2(t, mpfr_get_prec(v));
  mpfr_mul_2si(t, v, scale, MPFR_RNDN);
  double x = mpfr_get_d(t, MPFR_RNDN);
  mpfr_clear(t);
  return x;
}

// A multiple count of 2^bits, odd, at random; 0 for bits < 0.
void RandomMultiple(mpfr_t out, mpfr_t unit, int bits, bool odd) {
  if (bits < 0) {
    mpfr_set_ui(out, 0, MPFR_RNDN);
    return;
  }
  uint64_t r = Next();
  uint64_t k = bits == 0 ? 1 : bits < 64 ? r >> (64 - bits) : r;
  if (odd) k |= 1;
  mpfr_mul_ui(out, unit, k, MPFR_RNDN);
  if (bits > 64) mpfr_mul_2ui(out, out, static_cast<unsigned long>(bits - 64), MPFR_RNDN);
}

// The doubles nearest to k * pi/4 (odd k: reduced angles of +-pi/4) and to
// k * pi/2 (reduced angles near 0) for n random k of every size, and a few
// units either side.
void NearMultiples(long n) {
  mpfr_t quarter_pi, v;
  mpfr_inits2(2200, quarter_pi, v, static_cast<mpfr_ptr>(0));
  mpfr_const_pi(quarter_pi, MPFR_RNDN);
  mpfr_div_2ui(quarter_pi, quarter_pi, 2, MPFR_RNDN);
  for (long i = 0; i < n; i += 5) {
    // Below 2^20 multiples the moderate reduction works; past it, the bits
    // of 2/pi, up to the top of the double range.
    int bits = Next() & 1 ? static_cast<int>(Next() % 22) : static_cast<int>(Next() % 1022);
    bool odd = Next() & 1;
    RandomMultiple(v, quarter_pi, bits, odd);
    if (!odd) mpfr_mul_2ui(v, v, 1, MPFR_RNDN);  // an even multiple of pi/4
    double x = Nearest(v, 0);
    for (int step = -2; step <= 2; ++step) Check(Step(x, step));
  }
  mpfr_clears(quarter_pi, v, static_cast<mpfr_ptr>(0));
}

// x = k * pi/2 + r with |r| near pi/4 (within 0.06 of it), for k of every
// size, k = 0 most often: the sine and cosine series' last terms, and the
// rounding test after the whole reduction, decide there.
void ReducedNearQuarterPi(long n) {
  mpfr_t half_pi, v, r;
  mpfr_inits2(2200, half_pi, v, r, static_cast<mpfr_ptr>(0));
  mpfr_const_pi(half_pi, MPFR_RNDN);
  mpfr_div_2ui(half_pi, half_pi, 1, MPFR_RNDN);
  for (long i = 0; i < n; ++i) {
    int bits;
    switch (Next() % 4) {
      case 0:
        bits = -1;  // k = 0: the angle is its own reduction
        break;
      case 1:
      case 2:
        bits = static_cast<int>(Next() % 21);  // the moderate reduction
        break;
      default:
        bits = 20 + static_cast<int>(Next() % 1002);  // the bits of 2/pi
        break;
    }
    RandomMultiple(v, half_pi, bits, false);
    mpfr_div_2ui(r, half_pi, 1, MPFR_RNDN);
    mpfr_sub_d(r, r, 0.06 * Uniform(), MPFR_RNDN);
    if (Next() & 1) {
      mpfr_add(v, v, r, MPFR_RNDN);
    } else {
      mpfr_sub(v, v, r, MPFR_RNDN);
    }
    Check(Nearest(v, 0));
  }
  mpfr_clears(half_pi, v, r, static_cast<mpfr_ptr>(0));
}

// Huge arguments: the neighbours of 1.6e6, where the reduction changes, and
// magnitudes spread evenly in their logarithm up to the largest double.
void Huge(long n) {
  for (long i = 0; i < n; ++i) {
    double x;
    if (i % 16 == 0) {
      x = Step(1.6e6, static_cast<int>(Next() % 33) - 16);
    } else {
      x = std::exp(std::log(1.6e6) +
                   Uniform() * (std::log(0x1.fffffffffffffp+1023) - std::log(1.6e6)));
    }
    Check(Next() & 1 ? -x : x);
  }
}

// Degrees as drawings write them, through the annotation's formula: whole
// degrees, a few decimals, huge values, and most often 45 + 90k degrees and
// a little off, written with up to 14 decimals.
void AnnotationAngles(long n) {
  const double kPi = 3.141592653589793;
  char text[64];
  for (long i = 0; i < n; ++i) {
    double degrees;
    switch (Next() % 8) {
      case 0:
        degrees = static_cast<double>(static_cast<int64_t>(Next() % 1441) - 720);
        break;
      case 1:
        snprintf(text, sizeof text, "%.*f", static_cast<int>(Next() % 13), (Uniform() - 0.5) * 720);
        degrees = strtod(text, nullptr);
        break;
      case 2:
        snprintf(text, sizeof text, "%.*f", static_cast<int>(Next() % 10), (Uniform() - 0.5) * 2e7);
        degrees = strtod(text, nullptr);
        break;
      case 3:
        degrees = (Uniform() + 0.5) * std::pow(10.0, static_cast<double>(Next() % 300));
        if (Next() & 1) degrees = -degrees;
        break;
      default: {
        // 45 + 90k degrees, k up to 2^(bits), and up to 3.5 degrees off.
        int bits = static_cast<int>(Next() % 24);
        double k = static_cast<double>(static_cast<int64_t>(Next() >> (64 - bits - 1))) -
                   std::ldexp(1.0, bits);
        double off = (Uniform() - 0.5) * 7 * (Next() & 1 ? 1 : Uniform() * 1e-3);
        snprintf(text, sizeof text, "%.*f", 8 + static_cast<int>(Next() % 7), 45 + 90 * k + off);
        degrees = strtod(text, nullptr);
        break;
      }
    }
    Check(degrees * kPi / 180);
  }
}

// Uniform in every binade, subnormals included, both signs.
void EveryBinade(long n) {
  const int binades = 2046 + 52;  // 52 of subnormals
  for (long i = 0; i < n; ++i) {
    int b = static_cast<int>(i % binades);
    uint64_t mant = Next() & ((uint64_t(1) << 52) - 1);
    uint64_t bits;
    if (b < 52) {
      bits = (mant >> (51 - b)) | (uint64_t(1) << b);  // subnormal, leading bit b
    } else {
      bits = (static_cast<uint64_t>(b - 52 + 1) << 52) | mant;
    }
    if (Next() & 1) bits |= uint64_t(1) << 63;
    Check(FromBits(bits));
  }
}

// Every word of the tables against MPFR's pi.
bool TablesMatch() {
  mpfr_t pi, v, w;
  mpfr_inits2(3000, pi, v, w, static_cast<mpfr_ptr>(0));
  mpfr_const_pi(pi, MPFR_RNDN);
  bool ok = true;
  for (int t = 0; t < 2; ++t) {
    int count = t == 0 ? 72 : 34;
    const uint32_t* words = t == 0 ? kTwoOverPiWords : kPiOverFourWords;
    if (t == 0) {
      mpfr_ui_div(v, 2, pi, MPFR_RNDN);
    } else {
      mpfr_div_2ui(v, pi, 2, MPFR_RNDN);
    }
    for (int j = 0; j < count; ++j) {
      mpfr_mul_2ui(v, v, 32, MPFR_RNDN);
      mpfr_floor(w, v);
      uint32_t want = static_cast<uint32_t>(mpfr_get_ui(w, MPFR_RNDN));
      mpfr_sub(v, v, w, MPFR_RNDN);
      if (want != words[j]) {
        printf("MISMATCH table %d word %d: %08" PRIx32 ", MPFR %08" PRIx32 "\n", t, j, words[j],
               want);
        ok = false;
      }
    }
  }
  mpfr_clears(pi, v, w, static_cast<mpfr_ptr>(0));
  return ok;
}

// The first estimate's table: each node's hi is the double nearest to
// MPFR's sine or cosine of j/128, and its lo the double nearest to the rest.
bool NodesMatch() {
  mpfr_t a, value[2];
  mpfr_inits2(300, a, value[0], value[1], static_cast<mpfr_ptr>(0));
  bool ok = true;
  for (int j = 0; j < kSineCosineNodeCount; ++j) {
    mpfr_set_si_2exp(a, j, -7, MPFR_RNDN);
    mpfr_sin_cos(value[0], value[1], a, MPFR_RNDN);
    for (int k = 0; k < 2; ++k) {
      const DoubleDouble& got = k == 0 ? kSineCosineNodes[j].sine : kSineCosineNodes[j].cosine;
      double hi = mpfr_get_d(value[k], MPFR_RNDN);
      mpfr_sub_d(value[k], value[k], hi, MPFR_RNDN);
      double lo = mpfr_get_d(value[k], MPFR_RNDN);
      if (hi != got.hi || lo != got.lo) {
        printf("MISMATCH node %d/128 %s: %a + %a, MPFR %a + %a\n", j, k == 0 ? "sine" : "cosine",
               got.hi, got.lo, hi, lo);
        ok = false;
      }
    }
  }
  mpfr_clears(a, value[0], value[1], static_cast<mpfr_ptr>(0));
  return ok;
}

}  // namespace

static int CheckMain(int argc, char** argv) {
  long count = 200000;
  uint64_t seed = 17;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--count") && i + 1 < argc) {
      count = atol(argv[++i]);
    } else if (!strcmp(argv[i], "--seed") && i + 1 < argc) {
      seed = strtoull(argv[++i], nullptr, 10);
    } else if (!strcmp(argv[i], "--hardest")) {
      want_hardest = true;
    } else if (!strcmp(argv[i], "--first-failure")) {
      first_failure = true;
    } else {
      fprintf(stderr, "usage: %s [--count N] [--seed S] [--hardest] [--first-failure]\n", argv[0]);
      return 2;
    }
  }
  state = seed;
  bool tables = TablesMatch();
  tables = NodesMatch() && tables;
  HardCases();
  EveryBinade(count * 3 / 10);
  ReducedNearQuarterPi(count * 3 / 10);
  NearMultiples(count / 10);
  Huge(count / 10);
  AnnotationAngles(count - count * 3 / 10 * 2 - count / 10 * 2);
  printf("seed %" PRIu64
         ": %ld arguments, %ld mismatches; the table's estimate refused %ld, the "
         "double-double estimate %ld (left to the fixed-point path)\n",
         seed, checked, failures, table_refused, refused);
  if (want_hardest) {
    std::sort(hardest.begin(), hardest.end(),
              [](const Hard& a, const Hard& b) { return a.distance < b.distance; });
    for (size_t i = 0; i < hardest.size() && i < 20; ++i) {
      printf("hardest %s(%a): %.3g units from a half-way point\n", hardest[i].sine ? "sin" : "cos",
             hardest[i].x, hardest[i].distance);
    }
  }
  return failures == 0 && tables ? 0 : 1;
}

}  // namespace ellfoci

int main(int argc, char** argv) { return ellfoci::CheckMain(argc, argv); }

// Checks the sine and cosine against MPFR's correctly rounded ones.
//
// Every argument goes through SineCosineOf and through the fixed-point path
// alone, and through the double-double estimate wherever that claims a safe
// rounding: all three must give MPFR's doubles. The arguments are a seeded
// sample, the same every run for a seed:
//   - in every binade from the smallest subnormal to the largest double,
//     both signs;
//   - the doubles nearest to multiples of pi/4 and a few units either side;
//   - the angles the annotation sees, degrees * pi/180 for degrees written
//     as drawings write them (integers, a few decimals, huge values).
// It also checks the tables of 2/pi and pi/4 against MPFR's pi, and with
// --hardest lists the arguments whose sine or cosine came nearest to a
// half-way point.
//
//   sine_cosine_mpfr_check [--count N] [--seed S] [--hardest]
//
// N arguments in all (default 200000). Exits 0 when MPFR agrees everywhere.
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

namespace {

uint64_t state;
uint64_t Next() {  // splitmix64
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
double Uniform() { return (double)(Next() >> 11) * 0x1p-53; }

double FromBits(uint64_t b) {
  double d;
  memcpy(&d, &b, sizeof d);
  return d;
}

void Reference(double x, double* s, double* c) {
  mpfr_t mx, ms, mc;
  mpfr_inits2(53, mx, ms, mc, (mpfr_ptr)0);
  mpfr_set_d(mx, x, MPFR_RNDN);
  mpfr_sin_cos(ms, mc, mx, MPFR_RNDN);
  *s = mpfr_get_d(ms, MPFR_RNDN);
  *c = mpfr_get_d(mc, MPFR_RNDN);
  mpfr_clears(mx, ms, mc, (mpfr_ptr)0);
}

// How near v (at 200 bits) lies to a half-way point, in units of the last
// place of its double: 0 on the point, 0.5 on a double.
double HalfwayDistance(mpfr_t v) {
  if (mpfr_zero_p(v)) return 0.5;
  mpfr_t scaled, fl;
  mpfr_inits2(200, scaled, fl, (mpfr_ptr)0);
  long e = mpfr_get_exp(v);  // v = m * 2^e, 0.5 <= |m| < 1
  mpfr_mul_2si(scaled, v, 53 - e, MPFR_RNDN);
  mpfr_abs(scaled, scaled, MPFR_RNDN);
  mpfr_floor(fl, scaled);
  mpfr_sub(scaled, scaled, fl, MPFR_RNDN);
  double frac = mpfr_get_d(scaled, MPFR_RNDN);
  mpfr_clears(scaled, fl, (mpfr_ptr)0);
  return std::fabs(frac - 0.5);
}

struct Hard {
  double x, distance;
  bool sine;
};
std::vector<Hard> hardest;

void Consider(double x) {
  mpfr_t mx, ms, mc;
  mpfr_inits2(200, mx, ms, mc, (mpfr_ptr)0);
  mpfr_set_d(mx, x, MPFR_RNDN);
  mpfr_sin_cos(ms, mc, mx, MPFR_RNDN);
  hardest.push_back({x, HalfwayDistance(ms), true});
  hardest.push_back({x, HalfwayDistance(mc), false});
  mpfr_clears(mx, ms, mc, (mpfr_ptr)0);
  if (hardest.size() > 200) {
    std::sort(hardest.begin(), hardest.end(),
              [](const Hard& a, const Hard& b) { return a.distance < b.distance; });
    hardest.resize(20);
  }
}

long checked = 0, failures = 0, refused = 0;
bool want_hardest = false;

void Check(double x) {
  checked++;
  double s, c;
  Reference(x, &s, &c);
  SineCosine got = SineCosineOf(x);
  auto report = [&](const char* path, SineCosine v) {
    if (v.sine == s && v.cosine == c && std::signbit(v.sine) == std::signbit(s)) return;
    if (++failures <= 20) {
      printf("MISMATCH %s x=%a: sin %a (MPFR %a), cos %a (MPFR %a)\n", path, x, v.sine, s, v.cosine,
             c);
    }
  };
  report("SineCosineOf", got);
  if (std::fabs(x) >= 0x1p-27) {
    report("precise", PreciseSineCosine(x));
    SineCosine quick;
    if (QuickSineCosine(x, &quick)) {
      report("quick", quick);
    } else {
      refused++;
    }
  }
  if (want_hardest) Consider(x);
}

// The doubles nearest to k * pi/4 for n random k of every size.
void NearQuarterPis(long n) {
  mpfr_t pi4, v;
  mpfr_inits2(2200, pi4, v, (mpfr_ptr)0);
  mpfr_const_pi(pi4, MPFR_RNDN);
  mpfr_div_2ui(pi4, pi4, 2, MPFR_RNDN);
  for (long i = 0; i < n; i += 5) {
    // k up to 2^bits, bits spread to the top of the double range.
    int bits = (int)(Next() % 1020);
    uint64_t r = Next();
    uint64_t k = (bits == 0 ? 0 : bits < 64 ? r >> (64 - bits) : r) | 1;
    mpfr_mul_ui(v, pi4, k, MPFR_RNDN);
    if (bits > 64) mpfr_mul_2ui(v, v, bits - 64, MPFR_RNDN);
    double x = mpfr_get_d(v, MPFR_RNDN);
    if (!std::isfinite(x)) continue;
    for (int step = -2; step <= 2; ++step) {
      double y = x;
      for (int j = 0; j < std::abs(step); ++j) y = std::nextafter(y, step < 0 ? 0.0 : INFINITY);
      Check(y);
    }
  }
  mpfr_clears(pi4, v, (mpfr_ptr)0);
}

// Degrees as drawings write them, through the annotation's formula.
void AnnotationAngles(long n) {
  const double kPi = 3.141592653589793;
  char text[64];
  for (long i = 0; i < n; ++i) {
    double degrees;
    switch (Next() % 4) {
      case 0:
        degrees = (double)((int64_t)(Next() % 1441) - 720);
        break;
      case 1:
        snprintf(text, sizeof text, "%.*f", (int)(Next() % 13), (Uniform() - 0.5) * 720);
        degrees = strtod(text, nullptr);
        break;
      case 2:
        snprintf(text, sizeof text, "%.*f", (int)(Next() % 10), (Uniform() - 0.5) * 2e7);
        degrees = strtod(text, nullptr);
        break;
      default:
        degrees = (Uniform() + 0.5) * std::pow(10.0, (double)(Next() % 300));
        if (Next() & 1) degrees = -degrees;
        break;
    }
    Check(degrees * kPi / 180);
  }
}

// Uniform in every binade, subnormals included, both signs.
void EveryBinade(long n) {
  const int binades = 2046 + 52;  // 52 of subnormals
  for (long i = 0; i < n; ++i) {
    int b = (int)(i % binades);
    uint64_t mant = Next() & ((uint64_t(1) << 52) - 1);
    uint64_t bits;
    if (b < 52) {
      bits = (mant >> (51 - b)) | (uint64_t(1) << b);  // subnormal, leading bit b
    } else {
      bits = ((uint64_t)(b - 52 + 1) << 52) | mant;
    }
    if (Next() & 1) bits |= uint64_t(1) << 63;
    Check(FromBits(bits));
  }
}

// Every word of the tables against MPFR's pi.
bool TablesMatch() {
  mpfr_t pi, v, w;
  mpfr_inits2(3000, pi, v, w, (mpfr_ptr)0);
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
      uint32_t want = (uint32_t)mpfr_get_ui(w, MPFR_RNDN);
      mpfr_sub(v, v, w, MPFR_RNDN);
      if (want != words[j]) {
        printf("MISMATCH table %d word %d: %08" PRIx32 ", MPFR %08" PRIx32 "\n", t, j, words[j],
               want);
        ok = false;
      }
    }
  }
  mpfr_clears(pi, v, w, (mpfr_ptr)0);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 200000;
  uint64_t seed = 17;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--count") && i + 1 < argc) {
      count = atol(argv[++i]);
    } else if (!strcmp(argv[i], "--seed") && i + 1 < argc) {
      seed = strtoull(argv[++i], nullptr, 10);
    } else if (!strcmp(argv[i], "--hardest")) {
      want_hardest = true;
    } else {
      fprintf(stderr, "usage: %s [--count N] [--seed S] [--hardest]\n", argv[0]);
      return 2;
    }
  }
  state = seed;
  bool tables = TablesMatch();
  EveryBinade(count / 2);
  NearQuarterPis(count / 4);
  AnnotationAngles(count - count / 2 - count / 4);
  printf("seed %" PRIu64
         ": %ld arguments, %ld mismatches; the double-double estimate left %ld "
         "to the fixed-point path\n",
         seed, checked, failures, refused);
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

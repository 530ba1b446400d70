// Fixed-point text against the C library's "%.<decimals>f", and the one
// spelling of NaN and the infinities.
#include "numeric/fixed_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace ellfoci {

namespace {

// What the C library prints for v with the given decimals.
std::string Printed(double v, int decimals) {
  char buf[512];
  snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Fast(double v, int decimals) {
  char buf[kFixedMax];
  return std::string(buf, FormatFixed(buf, v, decimals));
}

// Names a value by its exact bits, so that a failure can be reproduced.
std::string Named(double v, int decimals) {
  char buf[80];
  snprintf(buf, sizeof buf, "%a (%.17g) with %d decimals", v, v, decimals);
  return buf;
}

double Bits(uint64_t bits) {
  double v;
  memcpy(&v, &bits, sizeof v);
  return v;
}

// Reals on the fast path whose last printed decimal is hard to get right.
std::vector<double> EdgeValues() {
  const double limit = 8388608.0;  // 2^23, the fast path's bound
  std::vector<double> v = {
      0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.125,
      // Ties at the twelfth decimal: odd multiples of 2^-13.
      1.0 / 8192, 3.0 / 8192, -5.0 / 8192, 1000 + 1.0 / 8192,
      // Carries through every digit into the integer part.
      0.9999999999995, 9.9999999999995, 999999.9999999995, 0.995, 0.9999995, 0.49999999999999994,
      // The smallest reals: subnormals and the least normal.
      Bits(1), -Bits(1), Bits(0x000fffffffffffff), 2.2250738585072014e-308, 1e-13, 5e-13, 4.9e-13,
      // Against the bound.
      limit, -limit, std::nextafter(limit, 0.0), -std::nextafter(limit, 0.0), limit / 2,
      std::nextafter(limit / 2, 0.0), 4194303.5, 8388607.5, 8388607.9999999995,
      // Values an annotation writes.
      140.0, 62.990381056766576, 3.141592653589793, -1234.5678901234567, 1e-7, 123456.789};
  for (int e = -30; e < 23; e++) {
    double p = std::ldexp(1.0, e);
    v.push_back(p);
    v.push_back(std::nextafter(p, 0.0));
    v.push_back(std::nextafter(p, 2 * p));
  }
  // Powers of ten and their neighbours: at some decimal count each makes
  // the scaled value cross a power of ten, where the digits gain one, and
  // the parts of nine digits they are printed in, a part.
  for (int k = -13; k < 7; k++) {
    double p = std::pow(10.0, k);
    for (double q : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), 9 * p / 10}) {
      v.push_back(q);
      v.push_back(-q);
    }
  }
  return v;
}

TEST(FormatFixedTest, EdgeValuesAsPrintfPrintsThem) {
  for (double v : EdgeValues()) {
    if (!(std::fabs(v) < 8388608.0)) continue;  // the bound itself is declined
    for (int d = 0; d <= 12; d++) ASSERT_EQ(Fast(v, d), Printed(v, d)) << Named(v, d);
  }
}

TEST(FormatFixedTest, RandomValuesAsPrintfPrintsThem) {
  std::mt19937_64 gen(20240601);
  std::uniform_real_distribution<double> coordinate(-10000.0, 10000.0);
  std::uniform_int_distribution<int> exponent(-80, 22);
  std::uniform_int_distribution<uint64_t> mantissa(0, (uint64_t{1} << 53) - 1);
  std::uniform_int_distribution<int> tie_bits(1, 40);
  for (int i = 0; i < 20000; i++) {
    double values[] = {
        // Coordinates as drawings hold them.
        coordinate(gen),
        // Any binary digits at any scale of the fast range.
        std::ldexp(static_cast<double>(mantissa(gen)), exponent(gen) - 52) * (i % 2 ? -1 : 1),
        // Exact binary fractions, many of them ties at some decimal.
        std::ldexp(static_cast<double>(mantissa(gen) >> 30), -tie_bits(gen)),
    };
    for (double v : values) {
      if (!(std::fabs(v) < 8388608.0)) continue;
      for (int d : {0, 2, 6, 12}) ASSERT_EQ(Fast(v, d), Printed(v, d)) << Named(v, d);
    }
  }
}

// Values whose digits are hard at a given decimal count d, from a fixed
// seed, by kind: any bits at all, exact ties at the d-th decimal and their
// neighbours, values that round up across a power of ten, negatives that
// round to zero, and subnormals.
struct HardValues {
  const char* kind;
  std::vector<double> values;
};

std::vector<HardValues> HardValuesFor(int d, std::mt19937_64& gen) {
  std::uniform_int_distribution<uint64_t> any_bits;
  std::uniform_int_distribution<uint64_t> mantissa(0, (uint64_t{1} << 52) - 1);
  // Biased exponents up to that of 2^22; the lower end is mostly for the
  // long run of tiny reals, where the lost bits decide ties.
  std::uniform_int_distribution<uint64_t> exponent(1023 - 60, 1023 + 22);
  std::uniform_int_distribution<uint64_t> any_exponent(0, 1023 + 22);
  std::uniform_int_distribution<int> ulps(-3, 3);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<HardValues> kinds;

  HardValues bits{"random bits", {}};
  for (int i = 0; i < 1000; i++) {
    uint64_t sign = any_bits(gen) & uint64_t{1} << 63;
    uint64_t e = i % 4 == 0 ? any_exponent(gen) : exponent(gen);
    bits.values.push_back(Bits(sign | e << 52 | mantissa(gen)));
  }
  kinds.push_back(bits);

  // (2k + 1) / (2 * 10^d) is a binary fraction only when 5^d divides
  // 2k + 1: the exact ties are the odd multiples of 2^-(d + 1).
  HardValues ties{"ties", {}};
  std::uniform_int_distribution<uint64_t> odd(0, (uint64_t{1} << (d + 23)) - 1);
  for (int i = 0; i < 300; i++) {
    double tie = std::ldexp(static_cast<double>(2 * odd(gen) + 1), -(d + 1));
    if (i % 2 != 0) tie = -tie;
    ties.values.push_back(tie);
    ties.values.push_back(std::nextafter(tie, 0.0));
    ties.values.push_back(std::nextafter(tie, 2 * tie));
  }
  // The nearest doubles to the decimal ties (n + 1/2) / 10^d, of every
  // size, and a few ulps either side.
  std::uniform_int_distribution<int> digits(0, d + 6);
  for (int i = 0; i < 300; i++) {
    std::uniform_int_distribution<uint64_t> n(0,
                                              static_cast<uint64_t>(std::pow(10.0, digits(gen))));
    double tie = (static_cast<double>(n(gen)) + 0.5) / std::pow(10.0, d);
    uint64_t u;
    memcpy(&u, &tie, sizeof u);
    double v = Bits(u + static_cast<uint64_t>(ulps(gen)));
    ties.values.push_back(i % 2 != 0 ? -v : v);
  }
  kinds.push_back(ties);

  // Just below 10^e by half a unit of the d-th decimal, where every digit
  // carries and the whole part gains one: 9.9999999999995, 999999.9999995.
  HardValues carries{"carries", {}};
  for (int e = -d; e <= 6; e++) {
    double near = std::pow(10.0, e) - 0.5 * std::pow(10.0, -d);
    if (!(near > 0)) continue;
    for (int k = -3; k <= 3; k++) {
      uint64_t u;
      memcpy(&u, &near, sizeof u);
      double v = Bits(u + static_cast<uint64_t>(k));
      carries.values.push_back(v);
      carries.values.push_back(-v);
    }
  }
  kinds.push_back(carries);

  // Up to a unit of the d-th decimal below zero, half of them less than
  // half a unit: those print as zero with a sign.
  HardValues near_zero{"negatives near zero", {-0.0}};
  for (int i = 0; i < 100; i++) near_zero.values.push_back(-unit(gen) * std::pow(10.0, -d));
  kinds.push_back(near_zero);

  HardValues subnormals{"subnormals", {Bits(1), -Bits(1), 2.2250738585072014e-308}};
  for (int i = 0; i < 60; i++) {
    uint64_t sign = any_bits(gen) & uint64_t{1} << 63;
    subnormals.values.push_back(Bits(sign | mantissa(gen)));
  }
  kinds.push_back(subnormals);
  return kinds;
}

TEST(FormatFixedTest, HardValuesAsPrintfPrintsThemAtEveryDecimalCount) {
  std::mt19937_64 gen(20270104);
  for (int d = 0; d <= 12; d++) {
    for (const HardValues& kind : HardValuesFor(d, gen)) {
      ASSERT_FALSE(kind.values.empty()) << kind.kind;
      for (double v : kind.values) {
        ASSERT_LT(std::fabs(v), 8388608.0) << kind.kind << ": " << Named(v, d);
        ASSERT_EQ(Fast(v, d), Printed(v, d)) << kind.kind << ": " << Named(v, d);
      }
    }
  }
}

TEST(FormatFixedTest, DeclinesWhatItCannotTake) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    double v;
    int decimals;
  } cases[] = {
      {"2^23", 8388608.0, 12}, {"-2^23", -8388608.0, 12}, {"1e300", 1e300, 12},
      {"infinity", inf, 12},   {"-infinity", -inf, 6},    {"NaN", nan, 12},
      {"-NaN", -nan, 2},       {"13 decimals", 1.0, 13},  {"negative decimals", 1.0, -1},
  };
  for (const auto& c : cases) {
    char buf[kFixedMax];
    EXPECT_EQ(FormatFixed(buf, c.v, c.decimals), 0u) << c.name;
  }
}

// The two builds' C libraries spell a negative NaN differently; the text
// must not, and a real too large for FormatFixed still comes out whole.
TEST(FixedTextTest, SpellsEveryRealAlike) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FixedText(nan, 12), "nan");
  EXPECT_EQ(FixedText(-nan, 2), "-nan");
  EXPECT_EQ(FixedText(inf, 0), "inf");
  EXPECT_EQ(FixedText(-inf, 6), "-inf");
  EXPECT_EQ(FixedText(1e20, 2), "100000000000000000000.00");
  EXPECT_EQ(FixedText(-0.125, 2), "-0.12");
  EXPECT_EQ(FixedText(62.990381056766576, 6), "62.990381");
  // "%.12f" of 1e300 is 301 digits, a point and twelve decimals.
  std::string huge = FixedText(-1e300, 12);
  EXPECT_EQ(huge.size(), 1 + 301 + 13u);
  EXPECT_EQ(huge.substr(0, 3), "-10");
}

TEST(FixedTextTest, FormatNonFiniteTakesOnlyNonFinite) {
  char buf[kFixedMax];
  EXPECT_EQ(FormatNonFinite(buf, 1.0), 0u);
  EXPECT_EQ(FormatNonFinite(buf, 0.0), 0u);
  ASSERT_EQ(FormatNonFinite(buf, -std::numeric_limits<double>::infinity()), 4u);
  EXPECT_EQ(std::string(buf, 4), "-inf");
}

}  // namespace

}  // namespace ellfoci

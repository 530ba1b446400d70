// The sine and cosine on arguments hard to round and on seeded samples of
// every kind the paths meet, on both builds: each result must be the
// correctly rounded double, bit for bit, from SineCosineOf and from each
// path on its own; and the first estimate's table, entry by entry.
#include "numeric/sine_cosine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

#include "numeric/sine_cosine_table.h"
#include "numeric_checks/sine_cosine_cases.h"

namespace ellfoci {

namespace {

uint64_t Bits(double d) {
  uint64_t b;
  memcpy(&b, &d, sizeof b);
  return b;
}

TEST(SineCosine, HardCasesRoundCorrectly) {
  for (const HardCase& c : kHardCases) {
    SCOPED_TRACE(c.name);
    for (double sign : {1.0, -1.0}) {
      SineCosine got = SineCosineOf(sign * c.x);
      EXPECT_EQ(Bits(got.sine), Bits(sign * c.sine)) << got.sine;
      EXPECT_EQ(Bits(got.cosine), Bits(c.cosine)) << got.cosine;
    }
  }
}

TEST(SineCosine, FixedPointPathAloneRoundsCorrectly) {
  for (const HardCase& c : kHardCases) {
    if (std::fabs(c.x) < 0x1p-27) continue;  // below the paths' domain
    SCOPED_TRACE(c.name);
    SineCosine got = PreciseSineCosine(c.x);
    EXPECT_EQ(Bits(got.sine), Bits(c.sine));
    EXPECT_EQ(Bits(got.cosine), Bits(c.cosine));
  }
}

// Where the double-double sum cannot tell the side of the half-way point,
// the estimate must say so rather than guess.
TEST(SineCosine, EstimateRefusesWhatItCannotDecide) {
  for (const HardCase& c : kHardCases) {
    SineCosine got;
    if (c.estimate_refuses) {
      EXPECT_FALSE(QuickSineCosine(c.x, &got)) << c.name;
    } else if (std::fabs(c.x) >= 0x1p-27 && QuickSineCosine(c.x, &got)) {
      EXPECT_EQ(Bits(got.sine), Bits(c.sine)) << c.name;
      EXPECT_EQ(Bits(got.cosine), Bits(c.cosine)) << c.name;
    }
  }
}

// The same for the first estimate, which has less room: it must refuse at
// least what the double-double estimate refuses.
TEST(SineCosine, FirstEstimateRefusesWhatItCannotDecide) {
  for (const HardCase& c : kHardCases) {
    SineCosine got;
    if (c.estimate_refuses) {
      EXPECT_FALSE(TableSineCosine(c.x, &got)) << c.name;
    } else if (std::fabs(c.x) >= 0x1p-27 && TableSineCosine(c.x, &got)) {
      EXPECT_EQ(Bits(got.sine), Bits(c.sine)) << c.name;
      EXPECT_EQ(Bits(got.cosine), Bits(c.cosine)) << c.name;
    }
  }
}

// Seeded arguments of the kinds each estimate meets, against the
// fixed-point path: SineCosineOf and the first estimate, wherever it
// answers, must give its bits. Where the arguments are of no special kind,
// the first estimate must answer nearly always (it refuses about one in
// five thousand); near a multiple of pi/2 the reduction's error may make
// it refuse more.
TEST(SineCosine, FirstEstimateAgreesWithTheFixedPointPath) {
  std::mt19937_64 gen(20240531);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  auto below = [&](double n) { return static_cast<int>(std::fabs(unit(gen)) * n); };
  auto sign = [&] { return unit(gen) < 0 ? -1.0 : 1.0; };
  const double kPi = 3.141592653589793;
  const double kHalfPi = kPi / 2;  // exact: a power of two apart
  struct Kind {
    const char* name;
    std::function<double()> draw;
    bool mostly_answered;
  };
  const Kind kinds[] = {
      {"|x| < pi/4", [&] { return kPi / 4 * unit(gen); }, true},
      {"|x| < 2 pi", [&] { return 2 * kPi * unit(gen); }, true},
      {"|x| < 1e4", [&] { return 1e4 * unit(gen); }, true},
      {"|x| < 1.6e6", [&] { return 1.6e6 * unit(gen); }, true},
      {"whole degrees times pi/180, up to four turns",
       [&] { return std::floor(1440 * unit(gen)) * kPi / 180; }, true},
      // A reduced angle near the node j/128 or half-way between two nodes,
      // where the node's choice changes, of either sign.
      {"near a node past k pi/2, k < 1000",
       [&] {
         return sign() *
                (below(1000) * kHalfPi + sign() * below(101) / 128.0 + 0x1p-30 * unit(gen));
       },
       true},
      {"between two nodes past k pi/2, k < 1000",
       [&] {
         return sign() *
                (below(1000) * kHalfPi + sign() * (below(101) + 0.5) / 128.0 + 0x1p-30 * unit(gen));
       },
       true},
      {"within 2^-20 of k pi/2, k < 1e6",
       [&] { return below(1000000) * kHalfPi + 0x1p-20 * unit(gen); }, false},
      {"within 2^-40 of k pi/2, k < 1000",
       [&] { return below(1000) * kHalfPi + 0x1p-40 * unit(gen); }, false},
      // The double nearest to k pi/2 and its neighbours, a few units away.
      {"a few units from k pi/2, k < 1e6",
       [&] {
         double x = below(1000000) * kHalfPi;
         for (int steps = below(8); steps > 0; --steps) x = std::nextafter(x, sign() * INFINITY);
         return x;
       },
       false},
  };
  const int kPerKind = 24000;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    int answered = 0, tried = 0;
    for (int i = 0; i < kPerKind; ++i) {
      double x = kind.draw();
      if (std::fabs(x) < 0x1p-27) continue;
      SineCosine want = PreciseSineCosine(x);
      SineCosine got = SineCosineOf(x);
      ASSERT_EQ(Bits(got.sine), Bits(want.sine)) << std::hexfloat << x;
      ASSERT_EQ(Bits(got.cosine), Bits(want.cosine)) << std::hexfloat << x;
      ++tried;
      if (TableSineCosine(x, &got)) {
        ++answered;
        ASSERT_EQ(Bits(got.sine), Bits(want.sine)) << std::hexfloat << x;
        ASSERT_EQ(Bits(got.cosine), Bits(want.cosine)) << std::hexfloat << x;
      }
    }
    if (kind.mostly_answered) {
      EXPECT_GT(answered, tried * 0.99);
    }
  }
}

// Small arguments, from 2^-27 (the smallest the paths take) to 2^-7, drawn
// evenly in each binade, and the doubles around 2^-27.
TEST(SineCosine, FirstEstimateAgreesOnSmallArguments) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-27, -8);
  for (int i = 0; i < 20000; ++i) {
    double x = std::ldexp(mantissa(gen), exponent(gen)) * (i % 2 ? -1 : 1);
    SineCosine want = PreciseSineCosine(x), got;
    ASSERT_EQ(Bits(SineCosineOf(x).sine), Bits(want.sine)) << std::hexfloat << x;
    ASSERT_EQ(Bits(SineCosineOf(x).cosine), Bits(want.cosine)) << std::hexfloat << x;
    if (TableSineCosine(x, &got)) {
      ASSERT_EQ(Bits(got.sine), Bits(want.sine)) << std::hexfloat << x;
      ASSERT_EQ(Bits(got.cosine), Bits(want.cosine)) << std::hexfloat << x;
    }
  }
  double x = 0x1p-27;
  for (int i = 0; i < 64; ++i, x = std::nextafter(x, 1.0)) {
    SineCosine want = PreciseSineCosine(x), got;
    if (TableSineCosine(x, &got)) {
      EXPECT_EQ(Bits(got.sine), Bits(want.sine)) << std::hexfloat << x;
      EXPECT_EQ(Bits(got.cosine), Bits(want.cosine)) << std::hexfloat << x;
    }
  }
}

// The doubles around each point half-way between two nodes, (2j + 1)/256,
// where the first estimate changes node: below pi/4 the reduced angle is x
// itself, to the last bit.
TEST(SineCosine, FirstEstimateAgreesBetweenNodes) {
  for (int j = 0; j <= 100; ++j) {
    double middle = (2 * j + 1) / 256.0;
    double x = middle;
    for (int i = 0; i < 24; ++i) x = std::nextafter(x, 0.0);
    for (int i = 0; i < 48; ++i, x = std::nextafter(x, 1.0)) {
      SineCosine want = PreciseSineCosine(x), got;
      if (TableSineCosine(x, &got)) {
        ASSERT_EQ(Bits(got.sine), Bits(want.sine)) << std::hexfloat << x;
        ASSERT_EQ(Bits(got.cosine), Bits(want.cosine)) << std::hexfloat << x;
      }
    }
  }
}

TEST(SineCosine, FirstEstimateLeavesHugeArgumentsToTheOthers) {
  for (double x : {1.6e6, -1.6e6, 0x1.0f0cf064dd592p+73, 0x1.fffffffffffffp+1023}) {
    SineCosine got;
    EXPECT_FALSE(TableSineCosine(x, &got)) << x;
  }
}

// A fraction in [0, 1) to 192 bits, the first word the most significant:
// the table check's own arithmetic, exact but for the divisions.
struct Wide {
  uint32_t w[6];
};

void AddWide(Wide* a, const Wide& b) {
  uint64_t carry = 0;
  for (int i = 5; i >= 0; --i) {
    uint64_t t = static_cast<uint64_t>(a->w[i]) + b.w[i] + carry;
    a->w[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
}

void SubWide(Wide* a, const Wide& b) {
  uint64_t borrow = 0;
  for (int i = 5; i >= 0; --i) {
    uint64_t t = static_cast<uint64_t>(a->w[i]) - b.w[i] - borrow;
    a->w[i] = static_cast<uint32_t>(t);
    borrow = (t >> 32) & 1;
  }
}

// a = a * m / d, the division truncated; m < d.
void ScaleWide(Wide* a, uint32_t m, uint32_t d) {
  uint64_t carry = 0;
  for (int i = 5; i >= 0; --i) {
    uint64_t t = static_cast<uint64_t>(a->w[i]) * m + carry;
    a->w[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  uint64_t rem = carry;  // a * m's whole part, below d
  for (int i = 0; i < 6; ++i) {
    uint64_t cur = (rem << 32) | a->w[i];
    a->w[i] = static_cast<uint32_t>(cur / d);
    rem = cur % d;
  }
}

// |v| < 1, exactly: its last bit lies at 2^-192 or above.
Wide WideOf(double v) {
  Wide out = {};
  int e;
  double f = std::frexp(std::fabs(v), &e);
  uint64_t m = static_cast<uint64_t>(std::ldexp(f, 53));  // |v| = m * 2^(e - 53)
  for (int b = 0; b < 53; ++b) {
    if (!((m >> b) & 1)) continue;
    int p = 53 - e - b;  // the bit weighs 2^-p
    out.w[(p - 1) / 32] |= 1u << (31 - (p - 1) % 32);
  }
  return out;
}

// a + v for a double v, |v| < 1.
void AddDouble(Wide* a, double v) {
  if (v < 0) {
    SubWide(a, WideOf(v));
  } else {
    AddWide(a, WideOf(v));
  }
}

// The magnitude of a, taken as a signed fraction in [-1/2, 1/2).
double Magnitude(Wide a) {
  if (a.w[0] >> 31) {
    Wide zero = {};
    SubWide(&zero, a);
    a = zero;
  }
  double sum = 0;
  for (int i = 5; i >= 0; --i) sum += std::ldexp(static_cast<double>(a.w[i]), -32 * (i + 1));
  return sum;
}

double HalfUnit(double v) {
  double a = std::fabs(v);
  return 0.5 * (std::nextafter(a, INFINITY) - a);
}

// Each node against the series of sin and 1 - cos at j/128, summed here to
// 192 bits: hi + lo within half a unit of lo of it (lo the nearest double
// to the rest), and lo within half a unit of hi (hi the nearest double);
// and every hi the fixed-point path's correctly rounded value.
TEST(SineCosine, TableHoldsTheNearestDoubleDoubles) {
  for (int j = 0; j < kSineCosineNodeCount; ++j) {
    SCOPED_TRACE(j);
    Wide term = {}, sine = {}, one_less_cosine = {};
    term.w[0] = static_cast<uint32_t>(j) << 25;  // j/128
    // term = (j/128)^n / n!, the terms alternating in sign and falling.
    for (uint32_t n = 1; n < 60; ++n) {
      if (n > 1) ScaleWide(&term, static_cast<uint32_t>(j), 128 * n);
      // sin a = a - a^3/3! + ..., 1 - cos a = a^2/2! - a^4/4! + ...
      Wide* sum = n % 2 ? &sine : &one_less_cosine;
      bool plus = n % 2 ? (n / 2) % 2 == 0 : (n / 2) % 2 == 1;
      if (plus) {
        AddWide(sum, term);
      } else {
        SubWide(sum, term);
      }
    }
    const SineCosineNode& node = kSineCosineNodes[j];
    Wide sine_error = sine;
    AddDouble(&sine_error, -node.sine.hi);
    AddDouble(&sine_error, -node.sine.lo);
    // 1 - cos = (1 - hi) - lo, 1 - hi exact: hi lies in [1/2, 1].
    Wide cosine_error = one_less_cosine;
    AddDouble(&cosine_error, -(1 - node.cosine.hi));
    AddDouble(&cosine_error, node.cosine.lo);
    EXPECT_LE(Magnitude(sine_error), HalfUnit(node.sine.lo) + 0x1p-180);
    EXPECT_LE(Magnitude(cosine_error), HalfUnit(node.cosine.lo) + 0x1p-180);
    EXPECT_LE(std::fabs(node.sine.lo), HalfUnit(node.sine.hi));
    EXPECT_LE(std::fabs(node.cosine.lo), HalfUnit(node.cosine.hi));
    if (j > 0) {
      SineCosine want = PreciseSineCosine(j / 128.0);
      EXPECT_EQ(node.sine.hi, want.sine);
      EXPECT_EQ(node.cosine.hi, want.cosine);
    }
  }
}

TEST(SineCosine, ZeroKeepsItsSign) {
  EXPECT_EQ(Bits(SineCosineOf(-0.0).sine), Bits(-0.0));
  EXPECT_EQ(SineCosineOf(-0.0).cosine, 1.0);
  EXPECT_EQ(Bits(SineCosineOf(0.0).sine), Bits(0.0));
}

TEST(SineCosine, NotFiniteGivesNaN) {
  for (double x : {INFINITY, -INFINITY, NAN}) {
    SineCosine got = SineCosineOf(x);
    EXPECT_TRUE(std::isnan(got.sine)) << x;
    EXPECT_TRUE(std::isnan(got.cosine)) << x;
  }
}

// Whole numbers of right angles in degrees, through the annotation's formula
// jk * pi / 180: the sines and cosines the drawings see most.
TEST(SineCosine, RightAnglesInDegrees) {
  const double kPi = 3.141592653589793;
  struct {
    double degrees, sine, cosine;
  } cases[] = {
      {0, 0, 1},
      {90, 1, 0x1.1a62633145c07p-54},
      {180, 0x1.1a62633145c07p-53, -1},
      {270, -1, -0x1.a79394c9e8a0ap-53},
      {-90, -1, 0x1.1a62633145c07p-54},
  };
  for (const auto& c : cases) {
    SineCosine got = SineCosineOf(c.degrees * kPi / 180);
    EXPECT_EQ(got.sine, c.sine) << c.degrees;
    EXPECT_EQ(got.cosine, c.cosine) << c.degrees;
  }
}

// The exact angle in whole degrees: a multiple of 30 degrees gives the
// exact value where it is a double (no 0.5000000000000001 for cos 60), and
// every angle comes back the same a whole turn on, or a turn back.
TEST(SineCosine, WholeDegreesAreExactWhereTheValueIsADouble) {
  const double kHalfRoot2 = 0x1.6a09e667f3bcdp-1;  // sqrt(2)/2, rounded
  const double kHalfRoot3 = 0x1.bb67ae8584caap-1;  // sqrt(3)/2, rounded
  struct {
    int degrees;
    double sine, cosine;
  } cases[] = {
      {0, 0, 1},
      {30, 0.5, kHalfRoot3},
      {60, kHalfRoot3, 0.5},
      {90, 1, 0},
      {135, kHalfRoot2, -kHalfRoot2},
      {180, 0, -1},
      {270, -1, 0},
      {-45, -kHalfRoot2, kHalfRoot2},
      {720, 0, 1},
      {-150, -0.5, -kHalfRoot3},
      {2147483647, 0x1.98e6c0ea27a14p-1, -0x1.342119455beb6p-1},        // 127 degrees
      {-2147483647 - 1, -0x1.9376253f463d1p-1, -0x1.3b37fb1bdc939p-1},  // 232 degrees
  };
  for (const auto& c : cases) {
    SineCosine got = SineCosineOfDegrees(c.degrees);
    EXPECT_EQ(got.sine, c.sine) << c.degrees;
    EXPECT_EQ(got.cosine, c.cosine) << c.degrees;
    EXPECT_FALSE(std::signbit(got.sine) && got.sine == 0) << c.degrees;
    EXPECT_FALSE(std::signbit(got.cosine) && got.cosine == 0) << c.degrees;
  }
  for (int d = -360; d <= 360; d++) {
    SineCosine got = SineCosineOfDegrees(d), turned = SineCosineOfDegrees(d + 360);
    EXPECT_EQ(got.sine, turned.sine) << d;
    EXPECT_EQ(got.cosine, turned.cosine) << d;
  }
}

}  // namespace

}  // namespace ellfoci

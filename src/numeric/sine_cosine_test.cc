// The sine and cosine on arguments hard to round, on both builds: each result
// must be the correctly rounded double, bit for bit.
#include "numeric/sine_cosine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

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

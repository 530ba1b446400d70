/*
 * Checks the preview's curve geometry from the bottom up: angles, then points and sweeps, then the
 * boxes that are built from both. Results that the code returns as constants or reaches without
 * rounding are compared exactly, those that pass through sines, cosines or roots within a small
 * tolerance. Boxes of turned curves have no hand-worked numbers here; they are held against
 * densely sampled points of the same curve.
 */
#include "preview/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ellfoci {

namespace {

// Twice the cosine of 30 degrees; the expected points of the tilted ellipse are written with it.
constexpr double kSqrt3 = 1.7320508075688772;

// fmod keeps the sign of the angle, so 450 arrives as 90 but -270 stays -270. The table therefore
// holds each quarter turn with both signs.
TEST(GeometryTest, DegreesAreExactAtQuarterTurns) {
  struct Case {
    double degrees;
    double cos, sin;
  } cases[] = {
      {0, 1, 0},    {90, 0, 1},  {180, -1, 0},  {270, 0, -1}, {360, 1, 0},
      {-90, 0, -1}, {450, 0, 1}, {-180, -1, 0}, {-270, 0, 1}, {720, 1, 0},
  };
  for (const Case& c : cases) {
    // Exact on purpose: the library's cosine of the double nearest to a quarter turn is a tiny
    // non-zero number, which the special cases must keep out.
    EXPECT_EQ(CosDeg(c.degrees), c.cos) << c.degrees;
    EXPECT_EQ(SinDeg(c.degrees), c.sin) << c.degrees;
  }
  EXPECT_NEAR(CosDeg(30), kSqrt3 / 2, 1e-15);
  EXPECT_NEAR(SinDeg(30), 0.5, 1e-15);
  // -390 reduces to -30, whose sine is -0.5.
  EXPECT_NEAR(SinDeg(-390), -0.5, 1e-15);
}

// The range leaves out -180 and includes 180: -540 reduces to -180 and is then lifted to 180,
// while 190 drops to -170.
TEST(GeometryTest, NormalDegrees) {
  struct Case {
    double in, out;
  } cases[] = {{0, 0},     {180, 180}, {-180, 180}, {190, -170},
               {-30, -30}, {360, 0},   {-540, 180}, {725, 5}};
  for (const Case& c : cases) EXPECT_EQ(NormalDegrees(c.in), c.out) << c.in;
}

// Hole B of the example drawing: r 40 along 30 degrees, ratio 0.75.
const Curve kTilted{300, 100, 40, 0.75, 30, 0, 0};

// For t = 60 the untilted point is (20, 15 * sqrt 3). Turned by 30 degrees it gives x = 10 * sqrt
// 3 - 7.5 * sqrt 3 and y = 10 + 22.5, the last row.
TEST(GeometryTest, PointsOfAnEllipseAt30Degrees) {
  struct Case {
    double t;
    double x, y;
  } cases[] = {
      {0, 300 + 20 * kSqrt3, 120},   // the axis end along 30 degrees
      {180, 300 - 20 * kSqrt3, 80},  // the other one
      {90, 285, 100 + 15 * kSqrt3},  // the end of the half-axis of 30 across it
      {-90, 315, 100 - 15 * kSqrt3},
      {60, 300 + 2.5 * kSqrt3, 132.5},  // P of the command's annotation
  };
  for (const Case& c : cases) {
    Point p = CurvePoint(kTilted, c.t);
    EXPECT_NEAR(p.x, c.x, 1e-12) << "t = " << c.t;
    EXPECT_NEAR(p.y, c.y, 1e-12) << "t = " << c.t;
  }
  // Every point, turned back by 30 degrees, is on the ellipse of half-axes
  // 40 and 30.
  for (double t = 0; t < 360; t += 7.5) {
    Point p = CurvePoint(kTilted, t);
    double dx = p.x - 300, dy = p.y - 100;
    double u = dx * kSqrt3 / 2 + dy * 0.5;
    double v = -dx * 0.5 + dy * kSqrt3 / 2;
    EXPECT_NEAR(u * u / 1600 + v * v / 900, 1, 1e-12) << "t = " << t;
  }
}

// The ratio's sign goes straight into the offset across the axis: 0.5 * 10 * sin 90 is 5, and -5
// with the ratio negated. The offset along the axis does not change.
TEST(GeometryTest, NegativeRatioMirrorsTheArcAcrossTheAxis) {
  Curve up{0, 0, 10, 0.5, 0, 0, 90};
  Curve down{0, 0, 10, -0.5, 0, 0, 90};
  EXPECT_EQ(CurvePoint(up, 90).y, 5);
  EXPECT_EQ(CurvePoint(down, 90).y, -5);
  EXPECT_EQ(CurvePoint(down, 90).x, 0);
}

// 350 to 10 differs by -340, which wraps to 20; 0 to 720.5 loses its whole turns and leaves 0.5. A
// remainder of 0 becomes 360, so whole turns either way draw the full curve.
TEST(GeometryTest, SweepOfArcs) {
  struct Case {
    double sk, ek, sweep;
  } cases[] = {
      {0, 0, 360},    {30, 210, 180}, {270, 90, 180},  {90, 90, 360},  {0, 360, 360},
      {-90, 90, 180}, {350, 10, 20},  {0, 720.5, 0.5}, {10, -10, 340}, {0, -360, 360},
  };
  for (const Case& c : cases) {
    Curve arc{0, 0, 1, 1, 0, c.sk, c.ek};
    EXPECT_EQ(CurveSweep(arc), c.sweep) << c.sk << " to " << c.ek;
  }
}

// Only zero rules a curve out; negative half-axes still trace a curve.
TEST(GeometryTest, DrawableCurvesHaveBothHalfAxes) {
  EXPECT_TRUE(CurveIsDrawable(Curve{0, 0, 1, 1, 0, 0, 0}));
  EXPECT_TRUE(CurveIsDrawable(Curve{0, 0, -1, -0.5, 0, 0, 0}));
  EXPECT_FALSE(CurveIsDrawable(Curve{0, 0, 0, 1, 0, 0, 0}));
  EXPECT_FALSE(CurveIsDrawable(Curve{0, 0, 1, 0, 0, 0, 0}));
}

// An arc's box needs more than its ends. From 45 to 135 degrees both ends lie at height h, and
// only the extreme at 90 degrees lifts the top to 10.
TEST(GeometryTest, BoxesOfCurves) {
  const double h = 10 / std::sqrt(2.0);
  struct Case {
    const char* name;
    Curve curve;
    double x0, y0, x1, y1;
  } cases[] = {
      {"circle", {5, 6, 2, 1, 0, 0, 0}, 3, 4, 7, 8},
      {"level ellipse", {100, 50, 50, 0.6, 0, 0, 0}, 50, 20, 150, 80},
      {"upright ellipse", {0, 0, 50, 0.6, 90, 0, 0}, -30, -50, 30, 50},
      {"negative radius", {0, 0, -50, 0.6, 0, 0, 0}, -50, -30, 50, 30},
      {"quarter of a circle", {0, 0, 10, 1, 0, 0, 90}, 0, 0, 10, 10},
      {"top of a circle", {0, 0, 10, 1, 0, 45, 135}, -h, h, h, 10},
      {"arc across angle 0", {0, 0, 10, 1, 0, 315, 45}, h, -h, 10, h},
      {"half an upright ellipse", {0, 0, 20, 0.5, 90, 0, 180}, -10, -20, 0, 20},
  };
  for (const Case& c : cases) {
    Box b = CurveBox(c.curve);
    // An assertion, so that the test stops here instead of comparing an empty box's zeros.
    ASSERT_FALSE(b.empty) << c.name;
    EXPECT_NEAR(b.x0, c.x0, 1e-12) << c.name;
    EXPECT_NEAR(b.y0, c.y0, 1e-12) << c.name;
    EXPECT_NEAR(b.x1, c.x1, 1e-12) << c.name;
    EXPECT_NEAR(b.y1, c.y1, 1e-12) << c.name;
  }
}

// The box of a turned ellipse or arc holds every point of it and is no
// larger than the points reach.
TEST(GeometryTest, BoxesOfTurnedCurvesFitTheirPoints) {
  struct Case {
    const char* name;
    Curve curve;
  } cases[] = {
      {"ellipse at 30 degrees", kTilted},
      {"arc of the example's slot", {300, 300, 45, 0.4, 135, 30, 210}},
      {"mirrored arc", {0, 0, 30, -0.3, 10, 200, 100}},
  };
  for (const Case& c : cases) {
    Box b = CurveBox(c.curve);
    Box sampled;
    double sweep = CurveSweep(c.curve);
    // Both ends of the arc are sampled. Steps of at most 0.01 degree miss an extreme by less than
    // a millionth at these sizes, far inside the 1e-4 allowed below.
    for (int i = 0; i <= 36000; i++) {
      Point p = CurvePoint(c.curve, c.curve.sk + sweep * i / 36000);
      AddPoint(sampled, p.x, p.y);
    }
    // One-sided and tight: the box may not cut off a sampled point by more than rounding. The
    // looser comparisons after these keep it from being too large.
    EXPECT_LE(b.x0, sampled.x0 + 1e-9) << c.name;
    EXPECT_LE(b.y0, sampled.y0 + 1e-9) << c.name;
    EXPECT_GE(b.x1, sampled.x1 - 1e-9) << c.name;
    EXPECT_GE(b.y1, sampled.y1 - 1e-9) << c.name;
    EXPECT_NEAR(b.x0, sampled.x0, 1e-4) << c.name;
    EXPECT_NEAR(b.y0, sampled.y0, 1e-4) << c.name;
    EXPECT_NEAR(b.x1, sampled.x1, 1e-4) << c.name;
    EXPECT_NEAR(b.y1, sampled.y1, 1e-4) << c.name;
  }
}

TEST(GeometryTest, BoxesGrow) {
  Box b;
  EXPECT_TRUE(b.empty);
  // Adding an empty box must change nothing; its zero corners would otherwise count as the point
  // (0, 0).
  AddBox(b, Box{});
  EXPECT_TRUE(b.empty);
  AddPoint(b, 3, -1);
  EXPECT_FALSE(b.empty);
  // The first point sets both corners. Growing from the initial zeros would leave x0 at 0.
  EXPECT_EQ(b.x0, 3);
  EXPECT_EQ(b.x1, 3);
  Box other;
  AddPoint(other, -2, 4);
  AddPoint(other, 1, 5);
  AddBox(b, other);
  EXPECT_EQ(b.x0, -2);
  EXPECT_EQ(b.y0, -1);
  EXPECT_EQ(b.x1, 3);
  EXPECT_EQ(b.y1, 5);
}

}  // namespace

}  // namespace ellfoci

#include "ellipse/annotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run_state.h"

namespace {

std::string Annotate(RunState& rs) {
  std::string out;
  OpenTextOutMemory(rs.fpw, &out);
  QUENDALE(rs);
  return out;
}

std::unique_ptr<RunState> Ellipse(double cx, double cy, double cr, double hp, double jk) {
  auto rs = std::make_unique<RunState>();
  rs->CX = cx;
  rs->CY = cy;
  rs->CR = cr;
  rs->HP = hp;
  rs->JK = jk;
  return rs;
}

TEST(AnnotationTest, WorkedExample) {
  auto rs = Ellipse(100, 50, 50, 0.6, 0);
  EXPECT_EQ(Annotate(*rs),
            "lc3 \n"
            "pn3 \n"
            "pt 140.000000000000 50.000000000000 \n"
            "pt 60.000000000000 50.000000000000 \n"
            "ci 140.000000000000 50.000000000000 4.000000000000 \n"
            "ci 60.000000000000 50.000000000000 4.000000000000 \n"
            "pt 125.000000000000 75.980762113533 \n"
            "lc1 \n"
            " 140.000000000000 50.000000000000 125.000000000000 75.980762113533 \n"
            " 125.000000000000 75.980762113533 60.000000000000 50.000000000000 \n"
            "cn2 \n"
            "ch 132.500000 62.990381 3 0 \"L1 \n"
            "ch 92.500000 62.990381 3 0 \"L2 \n"
            "ch 128.000000 78.980762 3 0 \"  L1 + L2 = 100.00 \n");
  EXPECT_EQ(rs->iCi_cnt, 1);
  EXPECT_EQ(rs->iNoEllipse, 0);
}

TEST(AnnotationTest, RotatedAndScaled) {
  auto rs = Ellipse(100, 50, 50, 0.6, 90);
  rs->GROUP = 3;
  rs->G_SCALE[3] = 2.0;
  rs->wLC1 = 5;
  rs->wLC2 = 6;
  rs->wCN = -3;
  std::string out = Annotate(*rs);
  // cos(pi/2) is not exactly 0, so the foci's x carries a trace of it.
  EXPECT_NE(out.find("lc5 \npn5 \npt 100.000000000000 90.000000000000 \n"
                     "pt 100.000000000000 10.000000000000 \n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("pt 74.019237886467 75.000000000000 \nlc6 \n"), std::string::npos) << out;
  EXPECT_NE(out.find("cn-3 \n"), std::string::npos) << out;
  EXPECT_NE(out.find("\"  L1 + L2 = 200.00 \n"), std::string::npos) << out;
  EXPECT_EQ(rs->SCALE, 2.0);
}

TEST(AnnotationTest, PlainCircleWritesNothing) {
  auto rs = Ellipse(1, 2, 3, -2.0, 0);
  EXPECT_EQ(Annotate(*rs), "");
  EXPECT_EQ(rs->iNoEllipse, 1);
  rs->HP = 0.5;
  EXPECT_NE(Annotate(*rs), "");
  EXPECT_EQ(rs->iNoEllipse, 1) << "the flag stays once set";
  EXPECT_EQ(rs->iCi_cnt, 2);
}

TEST(AnnotationTest, GroupOutsideTheTableHasScaleOne) {
  for (int group : {-1, 16, 0x7fffffff}) {
    auto rs = Ellipse(0, 0, 10, 0.5, 0);
    for (double& s : rs->G_SCALE) s = 7.0;
    rs->GROUP = group;
    EXPECT_NE(Annotate(*rs).find("= 20.00 \n"), std::string::npos) << group;
    EXPECT_EQ(rs->SCALE, 1.0) << group;
  }
}

TEST(AnnotationTest, Axes) {
  struct Case {
    double cr, hp;
    double a, b, f;
    bool across;
  } cases[] = {
      {50, 0.6, 50, 30, 40, false},    {50, -0.6, 50, -30, 40, false},
      {50, 1, 50, 50, 0, false},       {50, 0, 50, 0, 50, false},
      {30, 5.0 / 3, 50, 30, 40, true}, {30, -5.0 / 3, 50, 30, 40, true},
  };
  for (const Case& c : cases) {
    EllipseAxes e = AxesOf(c.cr, c.hp);
    EXPECT_DOUBLE_EQ(e.a, c.a) << c.hp;
    EXPECT_DOUBLE_EQ(e.b, c.b) << c.hp;
    EXPECT_NEAR(e.f, c.f, 1e-12) << c.hp;
    EXPECT_EQ(e.across, c.across) << c.hp;
  }
}

TEST(AnnotationTest, RatioAboveOnePutsTheFociAcrossTheAxis) {
  // Half-axis 30 along the x axis and 50 across it: foci at (100, 50 +- 40).
  auto rs = Ellipse(100, 50, 30, 5.0 / 3, 0);
  std::string out = Annotate(*rs);
  EXPECT_EQ(out.find("nan"), std::string::npos) << out;
  EXPECT_NE(
      out.find("pt 100.000000000000 90.000000000000 \npt 100.000000000000 10.000000000000 \n"),
      std::string::npos)
      << out;
  EXPECT_NE(out.find("= 100.00 \n"), std::string::npos) << out;
}

// The records of one annotation, as numbers: the two focal radii and the
// printed sum.
struct Written {
  double l1, l2, sum;
  double px, py;
};

Written Parse(const std::string& out) {
  std::istringstream lines(out);
  std::string line;
  std::vector<std::vector<double>> radii;
  Written w{};
  while (std::getline(lines, line)) {
    double v[4];
    if (line[0] == ' ' &&
        sscanf(line.c_str(), "%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]) == 4) {
      radii.push_back({v[0], v[1], v[2], v[3]});
    }
    size_t eq = line.find("= ");
    if (eq != std::string::npos) sscanf(line.c_str() + eq + 2, "%lf", &w.sum);
  }
  EXPECT_EQ(radii.size(), 2u) << out;
  if (radii.size() != 2) return w;
  w.l1 = std::hypot(radii[0][2] - radii[0][0], radii[0][3] - radii[0][1]);
  w.l2 = std::hypot(radii[1][2] - radii[1][0], radii[1][3] - radii[1][1]);
  w.px = radii[0][2];
  w.py = radii[0][3];
  return w;
}

TEST(AnnotationTest, FocalRadiiAddUpToThePrintedSum) {
  const double ratios[] = {0, 0.1, 0.5, 0.6, 0.99, 1, -0.3, -1, 1.01, 1.5, 2, 7.5, -1.2, -4};
  const double angles[] = {0, 17, 30, 45, 90, 135, 180, 233.3, -60, 359};
  for (double hp : ratios) {
    for (double jk : angles) {
      auto rs = Ellipse(-12.5, 40, 25, hp, jk);
      Written w = Parse(Annotate(*rs));
      // The sum carries two decimals; the radii twelve.
      EXPECT_NEAR(w.l1 + w.l2, w.sum, 0.005 + 1e-9) << "hp " << hp << " jk " << jk;
      // P lies on the ellipse: in its own axes, (x/CR)^2 + (y/(|hp| CR))^2 = 1.
      double t = jk * PAI / 180;
      double dx = w.px + 12.5, dy = w.py - 40;
      double u = dx * cos(t) + dy * sin(t), v = -dx * sin(t) + dy * cos(t);
      if (hp != 0) {
        EXPECT_NEAR(u * u / (25.0 * 25) + v * v / (hp * hp * 625), 1.0, 1e-9)
            << "hp " << hp << " jk " << jk;
      }
    }
  }
}

TEST(AnnotationTest, LevelTwoReport) {
  // The report goes to standard output.
  auto rs = Ellipse(100, 50, 50, 0.6, 0);
  rs->isTest = 2;
  testing::internal::CaptureStdout();
  Annotate(*rs);
  rs->HP = -2.0;
  Annotate(*rs);
  std::string report = testing::internal::GetCapturedStdout();
  EXPECT_EQ(report,
            "# Ci QUENDALE()---<1>-------------------------------- \n"
            "# Ellipse  CX=100.0  CY=50.0  CR=50.0 SK=0.0 EK=0.0 HP=0.6 JK=0.0\n"
            "#  iNoEllipse= 0  --- if(1) not Ellipse \n"
            "# Ellipse  ChoHen(a=50.0)  TanPen(b=30.0)  ShoTen(f=40.0) \n"
            "# Ellipse  (hx,hy) = (25.0 , 26.0)\n"
            "# Ci QUENDALE()---<2>-------------------------------- \n"
            "# Ellipse  CX=100.0  CY=50.0  CR=50.0 SK=0.0 EK=0.0 HP=-2.0 JK=0.0\n"
            "#  iNoEllipse= 0  --- if(1) not Ellipse \n");
}

}  // namespace

namespace {

TEST(AnnotationTest, LevelTwoReportSpellsNaNAlikeOnEveryBuild) {
  auto rs = Ellipse(-std::numeric_limits<double>::quiet_NaN(), 50, 50, 0.6, 0);
  rs->isTest = 2;
  testing::internal::CaptureStdout();
  Annotate(*rs);
  std::string report = testing::internal::GetCapturedStdout();
  EXPECT_NE(report.find("# Ellipse  CX=-nan  CY=50.0  CR=50.0 SK=0.0"), std::string::npos)
      << report;
  EXPECT_NE(report.find("(hx,hy) = (25.0 , 26.0)"), std::string::npos) << report;
}

}  // namespace

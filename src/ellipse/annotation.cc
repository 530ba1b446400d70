// Geometry of the foci and the records that draw them.
#include "ellipse/annotation.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "driver/run_state.h"
#include "exchange/writers.h"

// Marks a circle record that gave no flatness ratio.
constexpr double kNoRatio = -2.0;
constexpr double kFocusRadius = 4.0;
// The sum text stands this far right of and above P, in drawing units.
constexpr double kSumOffset = 3.0;
constexpr double kSqrt3 = 1.7320508075688772;

// A real of the level-2 report, "%.1f" as both builds print it alike.
static std::string Report(double v) { return FixedText(v, 1); }

EllipseAxes AxesOf(double cr, double hp) {
  EllipseAxes e;
  e.across = fabs(hp) > 1;
  if (e.across) {
    // The half-axis across the axis angle, |hp| * cr, is the longer one.
    e.a = fabs(hp) * cr;
    e.b = cr;
  } else {
    e.a = cr;
    e.b = hp * cr;
  }
  e.f = sqrt(e.a * e.a - e.b * e.b);
  return e;
}

void QUENDALE(RunState& rs) {
  rs.SCALE = rs.GROUP >= 0 && rs.GROUP < 16 ? rs.G_SCALE[rs.GROUP] : 1.0;
  rs.iCi_cnt++;
  if (rs.isTest == 2) {
    printf("# Ci QUENDALE()---<%d>-------------------------------- \n", rs.iCi_cnt);
    printf("# Ellipse  CX=%s  CY=%s  CR=%s SK=%s EK=%s HP=%s JK=%s\n", Report(rs.CX).c_str(),
           Report(rs.CY).c_str(), Report(rs.CR).c_str(), Report(rs.SK).c_str(),
           Report(rs.EK).c_str(), Report(rs.HP).c_str(), Report(rs.JK).c_str());
    printf("#  iNoEllipse= %d  --- if(1) not Ellipse \n", rs.iNoEllipse);
  }
  if (rs.HP == kNoRatio) {
    rs.iNoEllipse = 1;
    return;
  }
  EllipseAxes e = AxesOf(rs.CR, rs.HP);
  if (rs.isTest == 2) {
    printf("# Ellipse  ChoHen(a=%s)  TanPen(b=%s)  ShoTen(f=%s) \n", Report(e.a).c_str(),
           Report(e.b).c_str(), Report(e.f).c_str());
  }
  double theta = rs.JK * PAI / 180;
  double c = cos(theta);
  double s = sin(theta);
  // The foci lie on the major axis: along the axis angle, or across it.
  double f1x, f1y, f2x, f2y;
  if (e.across) {
    f1x = rs.CX - e.f * s;
    f1y = rs.CY + e.f * c;
    f2x = rs.CX + e.f * s;
    f2y = rs.CY - e.f * c;
  } else {
    f1x = rs.CX + e.f * c;
    f1y = rs.CY + e.f * s;
    f2x = rs.CX - e.f * c;
    f2y = rs.CY - e.f * s;
  }
  TextOut& out = rs.fpw;
  Lcout(out, rs.wLC1);
  Pnout(out, rs.wLC1);  // the focus colour is their pen number too
  Ten(out, f1x, f1y);
  Ten(out, f2x, f2y);
  Kci(out, f1x, f1y, kFocusRadius);
  Kci(out, f2x, f2y, kFocusRadius);

  // P in the ellipse's own axes, (CR cos 60, HP CR sin 60): on the ellipse
  // whichever half-axis is the longer.
  double hx = rs.CR * 0.5;
  double hy = (rs.CR * kSqrt3 * rs.HP) * 0.5;
  if (rs.isTest == 2) {
    printf("# Ellipse  (hx,hy) = (%s , %s)\n", Report(hx).c_str(), Report(hy).c_str());
  }
  double px = rs.CX + hx * c - hy * s;
  double py = rs.CY + hx * s + hy * c;

  Ten(out, px, py);
  Lcout(out, rs.wLC2);
  Sen(out, f1x, f1y, px, py);
  Sen(out, px, py, f2x, f2y);
  Cnout(out, rs.wCN);
  MojiOutS(out, (f1x + px) * 0.5, (f1y + py) * 0.5, "L1");
  MojiOutS(out, (f2x + px) * 0.5, (f2y + py) * 0.5, "L2");
  MojiOutSD(out, px + kSumOffset, py + kSumOffset, 2 * e.a * rs.SCALE, "  L1 + L2 =");
}

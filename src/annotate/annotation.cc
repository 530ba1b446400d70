// Geometry of the foci and the records that draw them.
#include "annotate/annotation.h"

#include <cmath>
#include <string>

#include "exchange/values.h"
#include "exchange/writers.h"
#include "numeric/fixed_format.h"
#include "numeric/sine_cosine.h"

constexpr double kFocusRadius = 4.0;
// The sum text stands this far right of and above P, in drawing units.
constexpr double kSumOffset = 3.0;
constexpr double kSqrt3 = 1.7320508075688772;

// A real of the level-2 report: "%.1f", as both builds print it alike.
static std::string OneDecimal(double v) { return FixedText(v, 1); }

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

FocusFigure FigureOf(double cx, double cy, double cr, double hp, double jk, double scale) {
  FocusFigure g;
  const EllipseAxes& e = g.axes = AxesOf(cr, hp);
  double theta = jk * PAI / 180;
  SineCosine sc = SineCosineOf(theta);
  double c = sc.cosine;
  double s = sc.sine;
  // The foci lie on the major axis: along the axis angle, or across it.
  if (e.across) {
    g.f1x = cx - e.f * s;
    g.f1y = cy + e.f * c;
    g.f2x = cx + e.f * s;
    g.f2y = cy - e.f * c;
  } else {
    g.f1x = cx + e.f * c;
    g.f1y = cy + e.f * s;
    g.f2x = cx - e.f * c;
    g.f2y = cy - e.f * s;
  }
  // P in the ellipse's own axes, (CR cos 60, HP CR sin 60): on the ellipse
  // whichever half-axis is the longer.
  g.hx = cr * 0.5;
  g.hy = (cr * kSqrt3 * hp) * 0.5;
  g.px = cx + g.hx * c - g.hy * s;
  g.py = cy + g.hx * s + g.hy * c;
  g.sum = 2 * e.a * scale;
  return g;
}

void ReadCircleRecord(CircleRecord& ci, const char* values) {
  ci.HP = kNoRatio;
  double* fields[] = {&ci.CX, &ci.CY, &ci.CR, &ci.SK, &ci.EK, &ci.HP, &ci.JK};
  ReadReals(values, fields, 7);
}

void QUENDALE(const CircleRecord& ci, double scale, const Settings& settings, CircleCount& count,
              TextWriter& fpw, TextWriter& report) {
  count.iCi_cnt++;
  bool reports = settings.isTest == 2;
  if (reports) {
    Emit(report, "# Ci QUENDALE()---<%d>-------------------------------- \n", count.iCi_cnt);
    Emit(report, "# Ellipse  CX=%s  CY=%s  CR=%s SK=%s EK=%s HP=%s JK=%s\n",
         OneDecimal(ci.CX).c_str(), OneDecimal(ci.CY).c_str(), OneDecimal(ci.CR).c_str(),
         OneDecimal(ci.SK).c_str(), OneDecimal(ci.EK).c_str(), OneDecimal(ci.HP).c_str(),
         OneDecimal(ci.JK).c_str());
    Emit(report, "#  iNoEllipse= %d  --- if(1) not Ellipse \n", count.iNoEllipse);
  }
  if (ci.HP == kNoRatio) {
    count.iNoEllipse = 1;
    return;
  }
  FocusFigure g = FigureOf(ci.CX, ci.CY, ci.CR, ci.HP, ci.JK, scale);
  if (reports) {
    Emit(report, "# Ellipse  ChoHen(a=%s)  TanPen(b=%s)  ShoTen(f=%s) \n",
         OneDecimal(g.axes.a).c_str(), OneDecimal(g.axes.b).c_str(), OneDecimal(g.axes.f).c_str());
  }
  Lcout(fpw, settings.wLC1);
  Pnout(fpw, settings.wLC1);  // the focus colour is their pen number too
  Ten(fpw, g.f1x, g.f1y);
  Ten(fpw, g.f2x, g.f2y);
  Kci(fpw, g.f1x, g.f1y, kFocusRadius);
  Kci(fpw, g.f2x, g.f2y, kFocusRadius);
  if (reports) {
    Emit(report, "# Ellipse  (hx,hy) = (%s , %s)\n", OneDecimal(g.hx).c_str(),
         OneDecimal(g.hy).c_str());
  }
  Ten(fpw, g.px, g.py);
  Lcout(fpw, settings.wLC2);
  Sen(fpw, g.f1x, g.f1y, g.px, g.py);
  Sen(fpw, g.px, g.py, g.f2x, g.f2y);
  Cnout(fpw, settings.wCN);
  MojiOutS(fpw, (g.f1x + g.px) * 0.5, (g.f1y + g.py) * 0.5, "L1");
  MojiOutS(fpw, (g.f2x + g.px) * 0.5, (g.f2y + g.py) * 0.5, "L2");
  MojiOutSD(fpw, g.px + kSumOffset, g.py + kSumOffset, g.sum, "  L1 + L2 =");
}

// Geometry of the foci and the records that draw them.
#include "annotate/annotation.h"

#include <cmath>
#include <string>

#include "exchange/values.h"
#include "exchange/writers.h"
#include "numeric/fixed_format.h"
#include "numeric/sine_cosine.h"

namespace ellfoci {

// A real of the level-2 report: "%.1f", as both builds print it alike.
static std::string OneDecimal(double v) { return FixedText(v, 1); }

DrawingScale DrawingScaleOf(Units units, double group_scale) {
  DrawingScale scale;
  if (units == Units::kPaper) {
    scale.length = group_scale;
  } else if (std::isfinite(group_scale) && group_scale > 0) {
    scale.marks = group_scale;
  }
  return scale;
}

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

FocusFigure FigureOf(const CircleRecord& ci, const DrawingScale& scale,
                     const SineCosine& eccentric) {
  FocusFigure figure;
  const EllipseAxes& axes = figure.axes = AxesOf(ci.CR, ci.HP);
  double theta = ci.JK * PAI / 180;
  SineCosine axis_angle = SineCosineOf(theta);
  double c = axis_angle.cosine;
  double s = axis_angle.sine;
  // The foci lie on the major axis: along the axis angle, or across it.
  if (axes.across) {
    figure.f1x = ci.CX - axes.f * s;
    figure.f1y = ci.CY + axes.f * c;
    figure.f2x = ci.CX + axes.f * s;
    figure.f2y = ci.CY - axes.f * c;
  } else {
    figure.f1x = ci.CX + axes.f * c;
    figure.f1y = ci.CY + axes.f * s;
    figure.f2x = ci.CX - axes.f * c;
    figure.f2y = ci.CY - axes.f * s;
  }
  // P in the ellipse's own axes, (CR cos t, HP CR sin t): on the ellipse
  // whichever half-axis is the longer. The sine is doubled and the product
  // halved, both exactly: at 60 degrees, where 2 sin t is the double nearest
  // to the square root of 3, every product rounds as it always has, even
  // where CR times that root overflows.
  figure.hx = ci.CR * eccentric.cosine;
  figure.hy = (ci.CR * (2 * eccentric.sine) * ci.HP) * 0.5;
  figure.px = ci.CX + figure.hx * c - figure.hy * s;
  figure.py = ci.CY + figure.hx * s + figure.hy * c;
  // At the factors 1 these are the bits of the bare sizes and of 2 a.
  figure.focus_radius = kFocusRadius * scale.marks;
  figure.sumx = figure.px + kSumOffset * scale.marks;
  figure.sumy = figure.py + kSumOffset * scale.marks;
  figure.sum = 2 * axes.a * scale.length;
  return figure;
}

void ReadCircleRecord(CircleRecord& ci, const char* values) {
  ci.HP = kNoRatio;
  double* fields[] = {&ci.CX, &ci.CY, &ci.CR, &ci.SK, &ci.EK, &ci.HP, &ci.JK};
  ReadReals(values, fields, 7);
}

void QUENDALE(const CircleRecord& ci, const DrawingScale& scale, CircleCount& count,
              const ScanContext& context) {
  const Settings& settings = context.settings;
  TextWriter& fpw = context.fpw;
  TextWriter& report = context.report;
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
  FocusFigure figure = FigureOf(ci, scale, context.eccentric);
  const EllipseAxes& axes = figure.axes;
  if (reports) {
    Emit(report, "# Ellipse  ChoHen(a=%s)  TanPen(b=%s)  ShoTen(f=%s) \n",
         OneDecimal(axes.a).c_str(), OneDecimal(axes.b).c_str(), OneDecimal(axes.f).c_str());
  }
  Lcout(fpw, settings.wLC1);
  Pnout(fpw, settings.wLC1);  // the focus colour is their pen number too
  Ten(fpw, figure.f1x, figure.f1y);
  Ten(fpw, figure.f2x, figure.f2y);
  Kci(fpw, figure.f1x, figure.f1y, figure.focus_radius);
  Kci(fpw, figure.f2x, figure.f2y, figure.focus_radius);
  if (reports) {
    Emit(report, "# Ellipse  (hx,hy) = (%s , %s)\n", OneDecimal(figure.hx).c_str(),
         OneDecimal(figure.hy).c_str());
  }
  Ten(fpw, figure.px, figure.py);
  Lcout(fpw, settings.wLC2);
  Sen(fpw, figure.f1x, figure.f1y, figure.px, figure.py);
  Sen(fpw, figure.px, figure.py, figure.f2x, figure.f2y);
  Cnout(fpw, settings.wCN);
  MojiOutS(fpw, (figure.f1x + figure.px) * 0.5, (figure.f1y + figure.py) * 0.5, "L1");
  MojiOutS(fpw, (figure.f2x + figure.px) * 0.5, (figure.f2y + figure.py) * 0.5, "L2");
  MojiOutSD(fpw, figure.sumx, figure.sumy, figure.sum, "  L1 + L2 =");
}

}  // namespace ellfoci

// Points, sweeps and extents of circle-record curves.
#include "preview/geometry.h"

#include <cmath>

namespace ellfoci {

double CosDeg(double degrees) {
  double d = fmod(degrees, 360.0);
  if (d == 0) return 1;
  if (d == 90 || d == -270 || d == 270 || d == -90) return 0;
  if (d == 180 || d == -180) return -1;
  return cos(d * kPi / 180);
}

double SinDeg(double degrees) {
  double d = fmod(degrees, 360.0);
  if (d == 0 || d == 180 || d == -180) return 0;
  if (d == 90 || d == -270) return 1;
  if (d == 270 || d == -90) return -1;
  return sin(d * kPi / 180);
}

double NormalDegrees(double degrees) {
  double d = fmod(degrees, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

Point CurvePoint(const Curve& c, double t) {
  double u = c.r * CosDeg(t);
  double v = c.hp * c.r * SinDeg(t);
  double ca = CosDeg(c.jk);
  double sa = SinDeg(c.jk);
  return Point{c.cx + u * ca - v * sa, c.cy + u * sa + v * ca};
}

double CurveSweep(const Curve& c) {
  double sweep = fmod(c.ek - c.sk, 360.0);
  if (sweep <= 0) sweep += 360;
  // Angles whose difference is not finite give no arc: draw the curve whole.
  if (!(sweep > 0 && sweep <= 360)) return 360;
  return sweep;
}

bool CurveIsDrawable(const Curve& c) { return c.r != 0 && c.hp != 0; }

void AddPoint(Box& box, double x, double y) {
  if (box.empty) {
    box.empty = false;
    box.x0 = box.x1 = x;
    box.y0 = box.y1 = y;
    return;
  }
  box.x0 = fmin(box.x0, x);
  box.x1 = fmax(box.x1, x);
  box.y0 = fmin(box.y0, y);
  box.y1 = fmax(box.y1, y);
}

void AddBox(Box& box, const Box& other) {
  if (other.empty) return;
  AddPoint(box, other.x0, other.y0);
  AddPoint(box, other.x1, other.y1);
}

// Whether angle t lies on c's arc.
static bool OnArc(const Curve& c, double t) {
  double from_start = fmod(t - c.sk, 360.0);
  if (from_start < 0) from_start += 360;
  return from_start <= CurveSweep(c);
}

Box CurveBox(const Curve& c) {
  Box box;
  double ca = CosDeg(c.jk);
  double sa = SinDeg(c.jk);
  double sweep = CurveSweep(c);
  if (sweep == 360) {
    // The half-widths of a turned ellipse, exact for level and upright ones.
    double hx = sqrt((c.r * ca) * (c.r * ca) + (c.hp * c.r * sa) * (c.hp * c.r * sa));
    double hy = sqrt((c.r * sa) * (c.r * sa) + (c.hp * c.r * ca) * (c.hp * c.r * ca));
    AddPoint(box, c.cx - hx, c.cy - hy);
    AddPoint(box, c.cx + hx, c.cy + hy);
    return box;
  }
  Point start = CurvePoint(c, c.sk);
  Point end = CurvePoint(c, c.sk + sweep);
  AddPoint(box, start.x, start.y);
  AddPoint(box, end.x, end.y);
  // Where x and where y of the curve turn: the extremes inside the arc.
  double turns_x = atan2(-c.hp * sa, ca) * 180 / kPi;
  double turns_y = atan2(c.hp * ca, sa) * 180 / kPi;
  double extremes[] = {turns_x, turns_x + 180, turns_y, turns_y + 180};
  for (double t : extremes) {
    if (!OnArc(c, t)) continue;
    Point p = CurvePoint(c, t);
    AddPoint(box, p.x, p.y);
  }
  return box;
}

}  // namespace ellfoci

// Geometry of the preview: curves of circle records and extents.
//
// A circle record describes a circle, an ellipse or an arc of either by its
// centre, the half-axis r along the axis angle, the flatness ratio (the other
// half-axis divided by r) and the axis angle. The arc's start and end angles
// are eccentric angles measured from the ellipse's own axis: the point at
// angle t is the centre plus (r cos t, ratio * r sin t) turned by the axis
// angle, the way the command itself finds P on an ellipse. The arc runs from
// the start angle towards growing angles up to the end angle. All angles are
// in degrees, from x towards y, with y growing upwards.
#ifndef ELLFOCI_PREVIEW_GEOMETRY_H_
#define ELLFOCI_PREVIEW_GEOMETRY_H_

namespace ellfoci {

// The double nearest to pi.
constexpr double kPi = 3.141592653589793;

struct Point {
  double x;
  double y;
};

struct Curve {
  double cx, cy;  // centre
  double r;       // half-axis along the axis angle
  double hp;      // flatness ratio: the other half-axis / r
  double jk;      // axis angle
  double sk, ek;  // start and end of an arc
};

// An axis-aligned box; empty until a point is added.
struct Box {
  bool empty = true;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Cosine and sine of an angle in degrees, exact at multiples of 90 degrees,
// so that upright and level ellipses have no stray digits.
double CosDeg(double degrees);
double SinDeg(double degrees);

// The angle reduced to (-180, 180].
double NormalDegrees(double degrees);

// The point of the curve at eccentric angle t (degrees, from its axis).
Point CurvePoint(const Curve& c, double t);

// The arc's extent of angle in (0, 360]: from sk towards growing angles to
// ek, so ek below sk wraps round. Start and end at the same angle (sk == ek
// == 0 among them) give 360: the full curve.
double CurveSweep(const Curve& c);

// Whether the curve has both half-axes non-zero, so that there is something
// to draw.
bool CurveIsDrawable(const Curve& c);

// Adds a point to the box.
void AddPoint(Box& box, double x, double y);
// Adds the other box to the box.
void AddBox(Box& box, const Box& other);

// The smallest box holding the curve (the arc only, for an arc).
Box CurveBox(const Curve& c);

}  // namespace ellfoci

#endif  // ELLFOCI_PREVIEW_GEOMETRY_H_

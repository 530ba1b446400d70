// Focus annotation of one ellipse.
//
// For an ellipse record the annotation writes fourteen records that show the
// two foci F1 and F2 (points ringed by circles of radius 4), a point P on the
// ellipse at the eccentric angle of 60 degrees, the focal radii F1-P and
// P-F2, the labels "L1" and "L2" at their midpoints, and beside P the text
// "  L1 + L2 =" with the major axis length: the drawing shows that the two
// radii add up to it. A circle record without a flatness ratio is a plain
// circle; it is counted and flagged, and nothing is drawn.
//
// Layer: annotate, what the command does with the records; builds on
// exchange only.
#ifndef ELLFOCI_ANNOTATE_ANNOTATION_H_
#define ELLFOCI_ANNOTATE_ANNOTATION_H_

struct RunState;

// The double nearest to pi; angles in the exchange file are in degrees.
constexpr double PAI = 3.141592653589793;

// The half-axes and focal distance of an ellipse with radius cr along its
// axis and flatness ratio hp, and whether the major axis lies across the
// axis angle (|hp| > 1).
struct EllipseAxes {
  double a;  // major half-axis
  double b;  // minor half-axis
  double f;  // focal distance from the centre
  bool across;
};
EllipseAxes AxesOf(double cr, double hp);

// What the annotation draws for the ellipse with centre (cx, cy), radius cr
// along the axis angle jk (degrees) and flatness ratio hp, in a layer group
// of the given scale.
struct FocusFigure {
  EllipseAxes axes;
  double hx, hy;              // P in the ellipse's own axes
  double f1x, f1y, f2x, f2y;  // the foci
  double px, py;              // P, at the eccentric angle of 60 degrees
  double sum;                 // the major axis length times the scale
};
FocusFigure FigureOf(double cx, double cy, double cr, double hp, double jk, double scale);

// Annotates the circle record in rs (CX .. JK) onto rs.fpw, using the scale
// of the current layer group for the printed sum. Counts the record in
// iCi_cnt; a record without ratio (HP == kNoRatio) sets iNoEllipse instead.
// At level 2 it reports on standard output.
void QUENDALE(RunState& rs);

#endif  // ELLFOCI_ANNOTATE_ANNOTATION_H_

// Focus annotation of one ellipse.
//
// For an ellipse record the annotation writes fourteen records that show the
// two foci F1 and F2 (points ringed by circles of radius 4 mm on paper), a
// point P on the ellipse at an eccentric angle (60 degrees unless the settings say
// otherwise: P is (CR cos t, HP CR sin t) in the ellipse's own axes, not
// the point t degrees round from the centre), the focal radii F1-P and
// P-F2, the labels "L1" and "L2" at their midpoints, and beside P the text
// "  L1 + L2 =" with the major axis length, its real length: the drawing
// shows that the two radii add up to it. A circle record without a flatness
// ratio is a plain circle; it is counted and flagged, and nothing is drawn.
//
// Layer: annotate, what the command does with the records; builds on
// exchange and numeric only.
#ifndef ELLFOCI_ANNOTATE_ANNOTATION_H_
#define ELLFOCI_ANNOTATE_ANNOTATION_H_

#include "annotate/settings.h"
#include "exchange/text_stream.h"
#include "numeric/sine_cosine.h"

namespace ellfoci {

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

// The circle record being handled: "ci cx cy r [sk ek hp jk]". A record
// that gives fewer values leaves the later fields as the previous record
// left them (0 before the first), except the ratio: see ReadCircleRecord.
struct CircleRecord {
  double CX = 0.0, CY = 0.0;  // centre
  double CR = 0.0;            // radius; for an ellipse the half-axis along JK
  double SK = 0.0, EK = 0.0;  // arc start and end angles, only reported
  double HP = 0.0;            // flatness ratio: other half-axis / CR, or kNoRatio
  double JK = 0.0;            // axis angle in degrees, from x towards y
};

// HP holds this after a circle record that gave no flatness ratio: the
// record is a plain circle. A ratio of exactly -2 given in the record reads
// the same.
constexpr double kNoRatio = -2.0;

// Reads the values of a "ci" record (the text from its third character on)
// into ci. The ratio alone is reset before every record, to kNoRatio; every
// other field keeps its value where the record stops early.
void ReadCircleRecord(CircleRecord& ci, const char* values);

// The units of the exchange file's values. The host writes them in real
// size (millimetres of the building) unless it is asked for paper
// dimensions (millimetres on paper); then the file holds a "bz" record.
enum class Units { kRealSize, kPaper };

// How the scale of an ellipse's layer group (100 for 1:100) enters what is
// drawn, so that the printed length is the real length and the marks keep
// their size on paper: in paper dimensions the length is multiplied by the
// scale and the marks are drawn as they are; in real size the length is
// printed as it is and the marks are multiplied by the scale.
struct DrawingScale {
  double length = 1.0;  // factor of the major axis length printed
  double marks = 1.0;   // factor of the focus circles and the sum text's offset
};

// The drawing scale for the given units and group scale. In real size a
// scale that is not finite and greater than 0 draws the marks as they are.
DrawingScale DrawingScaleOf(Units units, double group_scale);

// The radius of the focus circles and the offset of the sum text from P, to
// the right and upwards, at the drawing scale's factor 1: millimetres on
// paper.
constexpr double kFocusRadius = 4.0;
constexpr double kSumOffset = 3.0;

// What the annotation draws for the ellipse record ci (centre (CX, CY),
// radius CR along the axis angle JK in degrees, flatness ratio HP) at the
// given drawing scale, with P at the eccentric angle whose sine and cosine
// are given (from the half-axis CR).
struct FocusFigure {
  EllipseAxes axes;
  double hx, hy;              // P in the ellipse's own axes
  double f1x, f1y, f2x, f2y;  // the foci
  double px, py;              // P, at the eccentric angle
  double focus_radius;        // of the circles round the foci
  double sumx, sumy;          // where the sum text stands
  double sum;                 // the major axis length times the length factor
};
FocusFigure FigureOf(const CircleRecord& ci, const DrawingScale& scale,
                     const SineCosine& eccentric);

// What the annotation has seen of the circle records so far.
struct CircleCount {
  int iCi_cnt = 0;     // circle records handled, plain circles included
  int iNoEllipse = 0;  // 1 once a circle record without ratio was met
};

// Annotates the circle record ci onto context.fpw, with the settings'
// colours and text kind, at the drawing scale of its layer group. Counts the
// record in count; a plain circle sets count.iNoEllipse and writes nothing.
// At level 2 it writes a report of the record onto context.report.
void QUENDALE(const CircleRecord& ci, const DrawingScale& scale, CircleCount& count,
              const ScanContext& context);

}  // namespace ellfoci

#endif  // ELLFOCI_ANNOTATE_ANNOTATION_H_

// SVG elements of single shapes.
//
// The picture keeps the drawing's units, with y turned over: a point (x, y)
// of the drawing is (x, -y) in the SVG, so that y grows upwards as in the
// host. Numbers are written with a fixed count of decimals chosen for the
// drawing's size, trailing zeros dropped.
#ifndef ELLFOCI_PREVIEW_SVG_ELEMENTS_H_
#define ELLFOCI_PREVIEW_SVG_ELEMENTS_H_

#include <string>

#include "preview/records.h"

namespace ellfoci {

// Sizes of a picture, in drawing units.
struct Layout {
  Box view;           // the drawing's extent with its margin, y upwards
  int decimals = 3;   // of every coordinate and length written
  double stroke = 1;  // line width
  double dot = 1;     // radius of a point
  double font = 10;   // text size
};

// v with the given decimals, trailing zeros and a bare point dropped; a
// negative zero is written as "0".
std::string SvgNumber(double v, int decimals);

// text with &, <, >, " and ' written as entities and the control characters
// XML does not allow (all below 0x20 but tab, newline and CR) as U+FFFD.
std::string XmlEscaped(const std::string& text);

// The element drawing the shape in colour ("#rrggbb"), with its newline.
// A full curve is a <circle> or an <ellipse> turned by its axis angle; an arc
// is a <path> of one elliptical arc segment, or two when it is longer than a
// half turn, so that its ends are never the same point.
std::string ShapeElement(const Shape& shape, const char* color, const Layout& layout);

}  // namespace ellfoci

#endif  // ELLFOCI_PREVIEW_SVG_ELEMENTS_H_

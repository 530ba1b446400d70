// Reading the drawing records of an exchange file into shapes.
//
// A record is one whole line; lines longer than the command's 254-character
// chunks are joined again, up to kRecordMax characters. The preview draws:
//   " x1 y1 x2 y2"          a line (the record starts with one blank)
//   "pt x y"                a point
//   "ci cx cy r [sk ek hp jk]"  a circle, ellipse or arc (see geometry.h);
//                           sk and ek count only when both are given, hp is
//                           1 and jk 0 when not given
//   "ch x y dx dy \"text"   a text from its base point, along the direction
//                           (dx, dy); without a direction, or with (0, 0),
//                           it runs along x
//   "lc<n>"                 the colour of the records that follow
// Every other record is skipped. A drawing record without the values it
// needs, with a value that is not finite or beyond kCoordinateMax, or a text
// record without its double quote, is malformed: it is skipped and counted.
#ifndef ELLFOCI_PREVIEW_RECORDS_H_
#define ELLFOCI_PREVIEW_RECORDS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/text_stream.h"
#include "preview/geometry.h"

namespace ellfoci {

// The longest record read; the rest of a longer line is dropped.
constexpr size_t kRecordMax = 4096;
// Values beyond this magnitude cannot be drawn beside anything else.
constexpr double kCoordinateMax = 1e15;
// The colour before the first "lc" record.
constexpr int kFirstColor = 1;

enum class ShapeKind { kLine, kPoint, kCurve, kText };

struct Shape {
  ShapeKind kind = ShapeKind::kPoint;
  int color = kFirstColor;  // the host's colour number in effect
  Point a{0, 0};            // line start, point, text base point
  Point b{0, 0};            // line end, text direction
  Curve curve{};            // kCurve
  std::string text;         // kText, as UTF-8
};

struct Drawing {
  std::vector<Shape> shapes;     // in the order of the records
  int malformed = 0;             // records skipped as malformed
  unsigned first_malformed = 0;  // line number of the first of them
};

enum class RecordUse {
  kShape,      // *shape holds the record's shape
  kNone,       // nothing to draw: another kind of record, a colour, an
               // empty text, a curve with a zero half-axis
  kMalformed,  // a drawing or colour record that does not read
};

// Reads one record of len characters (no newline; line[len] is NUL) drawn in
// colour *color. A colour record sets *color; nothing else changes it.
RecordUse ReadRecord(const char* line, size_t len, int* color, Shape* shape);

// Reads every record of in into drawing. A read error is left in in.error.
void ReadDrawing(TextReader& in, Drawing& drawing);

// ReadDrawing over memory: text holds lines with plain newlines.
Drawing DrawingFromText(const std::string& text);

}  // namespace ellfoci

#endif  // ELLFOCI_PREVIEW_RECORDS_H_

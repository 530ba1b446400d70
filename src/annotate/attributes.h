// Capture and restore of the host's drawing attributes.
//
// The annotation writes its own colour, pen and text kind records, which
// would leave the host with changed attributes. The first value the input
// declares for each attribute is captured, and the restore block at the end
// of the output declares those values again.
//
// Layer: annotate, what the command does with the records; builds on
// exchange and numeric only.
#ifndef ELLFOCI_ANNOTATE_ATTRIBUTES_H_
#define ELLFOCI_ANNOTATE_ATTRIBUTES_H_

#include "exchange/text_stream.h"

namespace ellfoci {

// One attribute: its current value, which follows every record of its kind,
// and the first value the input declared. Until the input declares one,
// `first` holds a "not declared" value of its own, which the restore block
// writes as it is.
struct Attribute {
  int current;
  int first;
};

// A custom text size, "cn0 w h d c": width, height, spacing and colour.
struct TextSize {
  double W, H, D;
  int C;
};

// The drawing attributes the input declares. The current layer group is the
// scan's (it picks the scale); only its first value is kept here.
struct DrawingAttributes {
  DrawingAttributes();  // nothing declared yet

  int GROUPi;       // first layer group ("lg", hexadecimal)
  Attribute LAYER;  // "ly", hexadecimal
  Attribute TYPE;   // "lt", line type
  Attribute COLOR;  // "lc", line colour
  Attribute TENS;   // "pn", pen, hexadecimal
  Attribute MOJIS;  // "cn", text kind; 0 for a custom size
  TextSize MOJI;    // the custom size in use (MOJI_W .. MOJI_C)
  TextSize MOJIi;   // the first custom size (MOJIWi .. MOJICi), if it came first
};

// The captures, one for each attribute record, called by the scanner once
// it has told the record by its tag. Each reads the record's values from
// `values`, the record's text from its third character on ("" for a record
// shorter than that), into the current value and captures it.

// An "lg" record, whose group the scanner has read (it picks the scale).
void CaptureGroup(DrawingAttributes& attrs, int group);
void CaptureLayer(DrawingAttributes& attrs, const char* values);      // "ly", hexadecimal
void CaptureLineType(DrawingAttributes& attrs, const char* values);   // "lt", decimal
void CaptureLineColor(DrawingAttributes& attrs, const char* values);  // "lc", decimal
void CapturePen(DrawingAttributes& attrs, const char* values);        // "pn", hexadecimal
// A "cn" record: "cn0 w h d c" a custom text size, "cn\"..." nothing, any
// other a text kind, in decimal. Custom size and text kind share one
// capture: whichever comes first is kept.
void CaptureTextKind(DrawingAttributes& attrs, const char* values);

// Writes the restore block: the custom text size or the text kind when one
// was declared, the layer group, layer, line type and colour always, and the
// pen when it is 9 or less. Its lines have no trailing blank.
void IniZokusei(const DrawingAttributes& attrs, TextWriter& fpw);

}  // namespace ellfoci

#endif  // ELLFOCI_ANNOTATE_ATTRIBUTES_H_

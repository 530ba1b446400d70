// Attribute records: capture of the first values and the restore block.
#include "annotate/attributes.h"

#include "exchange/values.h"
#include "exchange/writers.h"
#include "numeric/fixed_format.h"

namespace ellfoci {

// A first value holding this has not been declared by the input. It is a
// value an attribute can genuinely have, so a declared 20 is taken over by
// the next record of its kind; undeclared, it reaches the restore block as
// it is (group and layer print as hexadecimal 14).
static constexpr int kUndeclared = 20;
// The first custom text width starts below zero: the restore block writes a
// custom size only for a positive width.
static constexpr TextSize kNoTextSize = {-20.0, 20.0, 20.0, kUndeclared};

DrawingAttributes::DrawingAttributes()
    : GROUPi(kUndeclared),
      LAYER{0, kUndeclared},
      TYPE{1, kUndeclared},
      COLOR{1, kUndeclared},
      TENS{1, kUndeclared},
      MOJIS{1, kUndeclared},
      MOJI{0.0, 0.0, 0.0, 0},
      MOJIi(kNoTextSize) {}

// An initial value is taken while it is still undeclared, so normally the
// first value seen stays.
static void Capture(int& first, int current) {
  if (first == kUndeclared) first = current;
}

void CaptureGroup(DrawingAttributes& attrs, int group) { Capture(attrs.GROUPi, group); }

// Reads an integer attribute with `read` and captures it.
static void ReadAndCapture(Attribute& attribute, const char* values,
                           bool (*read)(const char*&, int*)) {
  read(values, &attribute.current);
  Capture(attribute.first, attribute.current);
}

void CaptureLayer(DrawingAttributes& attrs, const char* values) {
  ReadAndCapture(attrs.LAYER, values, ReadHex);
}

void CaptureLineType(DrawingAttributes& attrs, const char* values) {
  ReadAndCapture(attrs.TYPE, values, ReadDec);
}

void CaptureLineColor(DrawingAttributes& attrs, const char* values) {
  ReadAndCapture(attrs.COLOR, values, ReadDec);
}

void CapturePen(DrawingAttributes& attrs, const char* values) {
  ReadAndCapture(attrs.TENS, values, ReadHex);
}

void CaptureTextKind(DrawingAttributes& attrs, const char* values) {
  if (*values == '"') return;
  if (*values == '0') {
    attrs.MOJIS.current = 0;
    TextSize& size = attrs.MOJI;
    // The size starts at the fourth character, right after the "0"; a record
    // that ends there reads nothing (the text is NUL-terminated).
    const char* p = values + 1;
    if (ReadReal(p, &size.W) && ReadReal(p, &size.H) && ReadReal(p, &size.D)) {
      ReadDec(p, &size.C);
    }
    if (attrs.MOJIS.first == kUndeclared) {
      attrs.MOJIS.first = 0;
      attrs.MOJIi = size;
    }
    return;
  }
  ReadDec(values, &attrs.MOJIS.current);
  Capture(attrs.MOJIS.first, attrs.MOJIS.current);
}

void IniZokusei(const DrawingAttributes& attrs, TextWriter& fpw) {
  const TextSize& size = attrs.MOJIi;
  if (size.W > 0) {
    Emit(fpw, "cn0 %s %s %s %d\n", FixedText(size.W, 2).c_str(), FixedText(size.H, 2).c_str(),
         FixedText(size.D, 2).c_str(), size.C);
  }
  int kind = attrs.MOJIS.first;
  if (kind != 0 && kind <= 10) Emit(fpw, "cn%d\n", kind);
  // Layer group and layer are hexadecimal in the exchange file.
  Emit(fpw, "lg%x\nly%x\nlt%d\nlc%d\n", static_cast<unsigned>(attrs.GROUPi),
       static_cast<unsigned>(attrs.LAYER.first), attrs.TYPE.first, attrs.COLOR.first);
  if (attrs.TENS.first <= 9) Emit(fpw, "pn%d\n", attrs.TENS.first);
}

}  // namespace ellfoci

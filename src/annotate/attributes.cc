// Attribute records: capture of the first values and the restore block.
#include "annotate/attributes.h"

#include "exchange/values.h"
#include "exchange/writers.h"
#include "numeric/fixed_format.h"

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

// A "cn" record: "cn0 w h d c" a custom text size, "cn\"..." nothing, any
// other a text kind. Custom size and text kind share one capture: whichever
// comes first is kept.
static void CaptureTextKind(DrawingAttributes& attrs, const char* line, size_t len) {
  const char* third = FieldsFrom(line, len, kAfterTag);
  if (*third == '"') return;
  if (*third == '0') {
    attrs.MOJIS.current = 0;
    TextSize& size = attrs.MOJI;
    const char* p = FieldsFrom(line, len, kAfterTagAndOne);
    if (ReadReal(p, &size.W) && ReadReal(p, &size.H) && ReadReal(p, &size.D)) {
      ReadDec(p, &size.C);
    }
    if (attrs.MOJIS.first == kUndeclared) {
      attrs.MOJIS.first = 0;
      attrs.MOJIi = size;
    }
    return;
  }
  ReadDec(third, &attrs.MOJIS.current);
  Capture(attrs.MOJIS.first, attrs.MOJIS.current);
}

// Reads an integer attribute with `read` and captures it.
static void ReadAndCapture(Attribute& a, const char* p, bool (*read)(const char*&, int*)) {
  read(p, &a.current);
  Capture(a.first, a.current);
}

void CaptureAttribute(DrawingAttributes& attrs, const char* line, size_t len) {
  const char* p = FieldsFrom(line, len, kAfterTag);
  if (line[0] == 'c') {
    CaptureTextKind(attrs, line, len);
  } else if (line[0] == 'p') {
    ReadAndCapture(attrs.TENS, p, ReadHex);
  } else if (line[1] == 'y') {
    ReadAndCapture(attrs.LAYER, p, ReadHex);
  } else if (line[1] == 't') {
    ReadAndCapture(attrs.TYPE, p, ReadDec);
  } else if (line[1] == 'c') {
    ReadAndCapture(attrs.COLOR, p, ReadDec);
  }
}

void IniZokusei(const DrawingAttributes& attrs, TextWriter& fpw) {
  const TextSize& size = attrs.MOJIi;
  if (size.W > 0) {
    Emit(fpw, "cn0 %s %s %s %d\n", FixedText(size.W, 2).c_str(), FixedText(size.H, 2).c_str(),
         FixedText(size.D, 2).c_str(), size.C);
  }
  int kind = attrs.MOJIS.first;
  if (kind != 0 && !(kind > 10)) Emit(fpw, "cn%d\n", kind);
  // Layer group and layer are hexadecimal in the exchange file.
  Emit(fpw, "lg%x\nly%x\nlt%d\nlc%d\n", (unsigned)attrs.GROUPi, (unsigned)attrs.LAYER.first,
       attrs.TYPE.first, attrs.COLOR.first);
  if (!(attrs.TENS.first > 9)) Emit(fpw, "pn%d\n", attrs.TENS.first);
}

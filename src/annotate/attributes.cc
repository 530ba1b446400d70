// Attribute records: capture of the first values and the restore block.
#include "annotate/attributes.h"

#include "annotate/run_state.h"
#include "exchange/values.h"
#include "exchange/writers.h"

// An initial value is taken while it still holds its sentinel, so normally
// the first value seen stays; a genuine 20 cannot be told from the sentinel.
static void Capture(int* initial, int current) {
  if (*initial == kUnset) *initial = current;
}

void CaptureGroup(RunState& rs) { Capture(&rs.GROUPi, rs.GROUP); }

// A "cn" record: "cn0 w h d c" a custom text size, "cn\"..." nothing, any
// other a text kind. Custom size and text kind share one capture.
static void CaptureTextKind(RunState& rs, const char* line, size_t len) {
  const char* third = FieldsFrom(line, len, 3);
  if (*third == '"') return;
  if (*third == '0') {
    rs.MOJIS = 0;
    const char* p = FieldsFrom(line, len, 4);
    if (ReadReal(p, &rs.MOJI_W) && ReadReal(p, &rs.MOJI_H) && ReadReal(p, &rs.MOJI_D)) {
      ReadDec(p, &rs.MOJI_C);
    }
    if (rs.MOJISi == kUnset) {
      rs.MOJISi = 0;
      rs.MOJIWi = rs.MOJI_W;
      rs.MOJIHi = rs.MOJI_H;
      rs.MOJIDi = rs.MOJI_D;
      rs.MOJICi = rs.MOJI_C;
    }
    return;
  }
  ReadDec(third, &rs.MOJIS);
  Capture(&rs.MOJISi, rs.MOJIS);
}

void CaptureAttribute(RunState& rs, const char* line, size_t len) {
  const char* p = FieldsFrom(line, len, 3);
  if (line[0] == 'c') {
    CaptureTextKind(rs, line, len);
  } else if (line[0] == 'p') {
    ReadHex(p, &rs.TENS);
    Capture(&rs.TENSi, rs.TENS);
  } else if (line[1] == 'y') {
    ReadHex(p, &rs.LAYER);
    Capture(&rs.LAYERi, rs.LAYER);
  } else if (line[1] == 't') {
    ReadDec(p, &rs.TYPE);
    Capture(&rs.TYPEi, rs.TYPE);
  } else if (line[1] == 'c') {
    ReadDec(p, &rs.COLOR);
    Capture(&rs.COLORi, rs.COLOR);
  }
}

void IniZokusei(RunState& rs) {
  TextOut& out = rs.fpw;
  if (rs.MOJIWi > 0) {
    Emit(out, "cn0 %s %s %s %d\n", FixedText(rs.MOJIWi, 2).c_str(), FixedText(rs.MOJIHi, 2).c_str(),
         FixedText(rs.MOJIDi, 2).c_str(), rs.MOJICi);
  }
  if (rs.MOJISi != 0 && !(rs.MOJISi > 10)) Emit(out, "cn%d\n", rs.MOJISi);
  // Layer group and layer are hexadecimal in the exchange file; a sentinel
  // 20 therefore reads back as 14.
  Emit(out, "lg%x\nly%x\nlt%d\nlc%d\n", (unsigned)rs.GROUPi, (unsigned)rs.LAYERi, rs.TYPEi,
       rs.COLORi);
  if (!(rs.TENSi > 9)) Emit(out, "pn%d\n", rs.TENSi);
}

// Dispatch of exchange records.
#include "annotate/scanner.h"

#include "exchange/values.h"
#include "exchange/writers.h"

namespace ellfoci {

double GroupScale(const Scan& scan) {
  return scan.GROUP >= 0 && scan.GROUP < 16 ? scan.G_SCALE[scan.GROUP] : 1.0;
}

// Copies a comment or "bz" line. A chunk without its newline (the last line
// of a file that lacks one, or the first 254 characters of a longer line)
// gets one, so that no record written after it is joined to it.
static void CopyLine(TextWriter& fpw, const char* line, size_t len) {
  WriteText(fpw, line, len);
  if (line[len - 1] != '\n') WriteText(fpw, "\n", 1);
}

static void ReadLineRecord(Scan& scan, const char* line, size_t len) {
  double* ends[] = {&scan.ILINEx1, &scan.ILINEy1, &scan.ILINEx2, &scan.ILINEy2};
  ReadReals(FieldsFrom(line, len, kAfterBlank), line + len, ends, 4);
  // Written as "differs" so that a NaN end counts as a line of length.
  if (scan.ILINEx1 != scan.ILINEx2 || scan.ILINEy1 != scan.ILINEy2) scan.stepcnt = 3;
}

static void ReadGroupScales(Scan& scan, const char* line, size_t len) {
  double* scales[16];
  for (int i = 0; i < 16; i++) scales[i] = &scan.G_SCALE[i];
  ReadReals(FieldsFrom(line, len, kAfterTagAndOne), line + len, scales, 16);
}

void DispatchRecord(ScanRun& run, const char* line, size_t len) {
  Scan& scan = run.scan;
  const ScanContext& context = run.context;
  char second = len >= 2 ? line[1] : '\0';
  // Where most records' values start; the attribute captures and the circle
  // record read from here.
  const char* values = FieldsFrom(line, len, kAfterTag);
  DrawingAttributes& attrs = scan.attributes;
  switch (line[0]) {
    case '#':
      CopyLine(context.fpw, line, len);
      break;
    case ' ':
      ReadLineRecord(scan, line, len);
      break;
    case 'b':
      if (second == 'z') {
        CopyLine(context.fpw, line, len);
        scan.units = Units::kPaper;
      }
      break;
    case 'c':
      if (second == 'i') {
        ReadCircleRecord(scan.last_circle, values);
        QUENDALE(scan.last_circle, DrawingScaleOf(scan.units, GroupScale(scan)), scan.circle_count,
                 context);
      }
      if (second == 'n') CaptureTextKind(attrs, values);
      break;
    case 'h':
      if (second == 'q') scan.stepcnt = 1;
      if (second == 'h' && *FieldsFrom(line, len, kAfterTagAndOne) == '1') scan.stepcnt = 2;
      if (second == 's') ReadGroupScales(scan, line, len);
      break;
    case 'l':
      if (second == 'g') {
        const char* cursor = values;
        ReadHex(cursor, &scan.GROUP);
        CaptureGroup(attrs, scan.GROUP);
      }
      if (second == 'y') CaptureLayer(attrs, values);
      if (second == 't') CaptureLineType(attrs, values);
      if (second == 'c') CaptureLineColor(attrs, values);
      break;
    case 'p':
      if (second == 'n') CapturePen(attrs, values);
      break;
  }
}

void JW_BRINDOL(ScanRun& run, TextReader& fp, unsigned jd_xmax) {
  char line[kChunkMax + 1];
  for (unsigned jd_x = 0; jd_x != kLineLimit; jd_x++) {
    size_t len = ReadChunk(fp, line);
    if (len == 0) break;
    if (run.context.settings.isTest == 3) {
      TextWriter& report = run.context.report;
      Emit(report, "## ---- JW_BRINDOL()  jwc_temp.txt processing --------\n");
      Emit(report, "##  jd_x=%u/%u : jd_x/jd_xmax  jd_limit=%u\n", jd_x, jd_xmax, kLineLimit);
      // The chunk as C's "%s" shows it: up to a NUL, its newline included.
      Emit(report, "##  buf=(%s)\n", line);
    }
    DispatchRecord(run, line, len);
  }
}

}  // namespace ellfoci

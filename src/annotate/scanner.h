// The record scanner: the command's main loop over the exchange file.
//
// Reads the input chunk by chunk (lines of at most 254 characters) and
// dispatches each on its first one or two characters, so that every record
// takes effect before the next is read and the output keeps the input's
// order: comments and "bz" lines are copied (the first "bz" puts the values
// after it in paper dimensions), attribute records are captured, "hs" fills
// the layer-group scales, and each "ci" record is annotated.
// Other records (lines, points, texts, ...) produce no output.
//
// Layer: annotate, what the command does with the records; builds on
// exchange and numeric only.
#ifndef ELLFOCI_ANNOTATE_SCANNER_H_
#define ELLFOCI_ANNOTATE_SCANNER_H_

#include <cstddef>

#include "annotate/annotation.h"
#include "annotate/attributes.h"
#include "annotate/settings.h"
#include "exchange/text_stream.h"

namespace ellfoci {

// What the scan has learnt so far. A record affects only the records after
// it.
struct Scan {
  // The scan's milestone: 1 after "hq", 2 after "hh" with "1" at its fourth
  // character, 3 after a line record of non-zero length.
  int stepcnt = 0;
  double KYlengTotal = 0.0;  // printed by level 1; nothing adds to it
  // The ends of the latest line record, kept until the next one.
  double ILINEx1 = 0.0, ILINEy1 = 0.0, ILINEx2 = 0.0, ILINEy2 = 0.0;

  // The current layer group, from the latest "lg", and the groups' scales
  // from the "hs" records.
  int GROUP = 0;
  double G_SCALE[16] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
                        1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  // Real size until the first "bz" record, paper dimensions from there on.
  Units units = Units::kRealSize;

  CircleRecord last_circle;      // the latest circle record
  CircleCount circle_count;      // how many, and whether a plain one was met
  DrawingAttributes attributes;  // what the input declared
};

// The scale of the current layer group: its entry in the table, or 1 for a
// group outside 0 to 15, which the table does not hold.
double GroupScale(const Scan& scan);

// The longest exchange file processed, in lines of at most 254 characters.
constexpr unsigned kLineLimit = 50000;

// What a scan is handed: the settings and writers every record is handled
// with, and what the scan has learnt so far, which each record updates.
struct ScanRun {
  ScanContext context;
  Scan scan = {};
};

// Handles one chunk of len characters (line[len] is NUL), writing records
// onto run.context.fpw and level-2 reports onto run.context.report.
void DispatchRecord(ScanRun& run, const char* line, size_t len);

// Scans fp into run.context.fpw, at most kLineLimit chunks; the level-2 and
// level-3 reports go onto run.context.report. jd_xmax, the line count of
// the input, only appears in the level-3 trace. A read error is left in fp
// for the caller.
void JW_BRINDOL(ScanRun& run, TextReader& fp, unsigned jd_xmax);

}  // namespace ellfoci

#endif  // ELLFOCI_ANNOTATE_SCANNER_H_

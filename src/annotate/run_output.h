// The whole output of a run: the scan of the exchange file and the records
// that end it.
//
// Where the run's values live:
//   isTest, wLC1, wLC2, wCN        Settings (settings.h), from the options
//   fp, fpw                        the streams, owned by the run: fp passed
//                                  in, fpw in the ScanContext (settings.h)
//   stepcnt, KYlengTotal, ILINE*   Scan (scanner.h)
//   GROUP, G_SCALE                 Scan; SCALE is GroupScale(scan) per record
//   the units (real size or paper) Scan, from the first "bz" record
//   CX, CY, CR, SK, EK, HP, JK     CircleRecord (annotation.h), Scan's
//                                  last_circle
//   iCi_cnt, iNoEllipse            CircleCount (annotation.h), Scan's
//                                  circle_count
//   GROUPi and the pairs LAYER/LAYERi .. MOJIS/MOJISi, MOJI_W/MOJIWi ..
//                                  DrawingAttributes (attributes.h), in Scan
//   jd_xmax                        the counting copy's result, passed in
//
// Layer: annotate, what the command does with the records; builds on
// exchange and numeric only.
#ifndef ELLFOCI_ANNOTATE_RUN_OUTPUT_H_
#define ELLFOCI_ANNOTATE_RUN_OUTPUT_H_

#include <string>

#include "annotate/scanner.h"
#include "annotate/settings.h"
#include "exchange/text_stream.h"

namespace ellfoci {

// Scans fp into context.fpw and ends the output: the not-an-ellipse notice
// if a plain circle was met, the level 1 comments, and the restore block.
// The level 2 and 3 reports, the level 2 end report included, go onto
// context.report. jd_xmax is the input's line count, for the reports. A read
// or write error is left in the streams for the caller. Returns what the
// scan learnt.
Scan WriteRunOutput(const ScanContext& context, TextReader& fp, unsigned jd_xmax);

// What a run writes, run over memory.
struct MemoryRun {
  std::string output;  // the work file's content, with plain newlines
  std::string report;  // what the run shows on the console at levels 2 and 3
  Scan scan;           // what the scan learnt
};

// WriteRunOutput over memory: input holds the exchange file's content as
// read (plain newlines).
MemoryRun ProcessInMemory(const Settings& settings, const std::string& input, unsigned jd_xmax);

}  // namespace ellfoci

#endif  // ELLFOCI_ANNOTATE_RUN_OUTPUT_H_

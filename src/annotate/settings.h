// The run's settings, from the command line, and the context a scan runs in.
//
// The options fill the settings before any file is touched; from then on the
// run only reads them.
//
// Layer: annotate, what the command does with the records; builds on
// exchange and numeric only.
#ifndef ELLFOCI_ANNOTATE_SETTINGS_H_
#define ELLFOCI_ANNOTATE_SETTINGS_H_

#include "exchange/text_stream.h"
#include "numeric/sine_cosine.h"

namespace ellfoci {

struct Settings {
  int isTest = 0;            // diagnostic level 0 to 3
  int wLC1 = 3;              // colour and pen of the focus marks
  int wLC2 = 1;              // colour of the focal radii
  int wCN = 2;               // text kind of the labels
  int eccentric_angle = 60;  // of P on the ellipse, in whole degrees
};

// What every step of a scan is handed and none replaces: the settings, which
// it only reads, the two writers it writes onto, and what the settings fix
// for the whole run. It refers to the first three and owns none of them;
// whoever makes it keeps all three alive while the scan runs.
struct ScanContext {
  const Settings& settings;
  TextWriter& fpw;     // the work file: the records of the run
  TextWriter& report;  // the console: the level-2 and level-3 reports
  // The sine and cosine of P's eccentric angle, settings.eccentric_angle:
  // the same for every ellipse, and slow to work out exactly, so worked out
  // once, when the context is made from the settings.
  SineCosine eccentric = SineCosineOfDegrees(settings.eccentric_angle);
};

}  // namespace ellfoci

#endif  // ELLFOCI_ANNOTATE_SETTINGS_H_

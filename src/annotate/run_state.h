// The state of one run of the command.
//
// Everything the run knows lives in one RunState: the settings from the
// command line, the two streams, the scan markers, the layer-group scales,
// the fields of the circle record being handled and the drawing attributes.
// Every piece of the command takes it by reference, so each test starts from
// a fresh one; it is small (the streams keep their buffers on the heap) and
// lives as a plain local of whoever runs the command. The initial values matter: several are sentinels that later
// steps test, and some reach the output unchanged when the input never sets
// them.
//
// Layer: annotate, what the command does with the records; builds on
// exchange only.
#ifndef ELLFOCI_ANNOTATE_RUN_STATE_H_
#define ELLFOCI_ANNOTATE_RUN_STATE_H_

#include "exchange/text_stream.h"

// An initial-value attribute field holding this has not been set by the
// input yet.
constexpr int kUnset = 20;

// HP holds this when a circle record gave no flatness ratio: the scanner
// sets it before reading each "ci" record, and the annotation takes a record
// that still holds it for a plain circle.
constexpr double kNoRatio = -2.0;

struct RunState {
  // Settings, from the command line.
  int isTest = 0;  // diagnostic level 0 to 3
  int wLC1 = 3;    // colour and pen of the focus marks
  int wLC2 = 1;    // colour of the focal radii
  int wCN = 2;     // text kind of the labels

  TextIn fp;    // the exchange file
  TextOut fpw;  // the work file: every record of the run goes here

  // Scan markers: 1 after "hq", 2 after "hh" with "1" at its fourth
  // character, 3 after a line record of non-zero length.
  int stepcnt = 0;
  double KYlengTotal = 0.0;  // printed by level 1; nothing adds to it
  double ILINEx1 = 0.0, ILINEy1 = 0.0, ILINEx2 = 0.0, ILINEy2 = 0.0;

  // Layer groups: the current group indexes the scale table.
  int GROUP = 0;
  double G_SCALE[16] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
                        1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  double SCALE = 1.0;  // scale of the ellipse being annotated

  // The circle record being handled. Only HP is reset before each record; the
  // others keep the previous record's values where a record gives fewer.
  double CX = 0.0, CY = 0.0;  // centre
  double CR = 0.0;            // radius; for an ellipse the half-axis along JK
  double SK = 0.0, EK = 0.0;  // arc start and end angles
  double HP = 0.0;            // flatness ratio: other half-axis / CR, or kNoRatio
  double JK = 0.0;            // axis angle in degrees, from x towards y

  int iCi_cnt = 0;     // circle records handled, plain circles included
  int iNoEllipse = 0;  // 1 once a circle record without ratio was met

  // Drawing attributes: the current value follows every record of its kind;
  // the initial value takes the first one seen (kUnset until then).
  int LAYER = 0, LAYERi = kUnset;
  int GROUPi = kUnset;
  int TYPE = 1, TYPEi = kUnset;
  int COLOR = 1, COLORi = kUnset;
  int TENS = 1, TENSi = kUnset;
  int MOJIS = 1, MOJISi = kUnset;
  // Custom text size ("cn0"). MOJIWi starts below zero: no custom size.
  double MOJI_W = 0.0, MOJIWi = -20.0;
  double MOJI_H = 0.0, MOJIHi = 20.0;
  double MOJI_D = 0.0, MOJIDi = 20.0;
  int MOJI_C = 0, MOJICi = kUnset;
};

#endif  // ELLFOCI_ANNOTATE_RUN_STATE_H_

// The run's settings, from the command line.
//
// The options fill them before any file is touched; from then on the run
// only reads them.
//
// Layer: annotate, what the command does with the records; builds on
// exchange and numeric only.
#ifndef ELLFOCI_ANNOTATE_SETTINGS_H_
#define ELLFOCI_ANNOTATE_SETTINGS_H_

struct Settings {
  int isTest = 0;  // diagnostic level 0 to 3
  int wLC1 = 3;    // colour and pen of the focus marks
  int wLC2 = 1;    // colour of the focal radii
  int wCN = 2;     // text kind of the labels
};

#endif  // ELLFOCI_ANNOTATE_SETTINGS_H_

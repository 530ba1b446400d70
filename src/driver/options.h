// Command-line options.
//
// An option is "-" or "/", a letter (either case) and a value text:
//   a<n>  colour and pen of the focus marks (last digit of n, 1 to 9)
//   b<n>  colour of the focal radii (the same)
//   c<n>  text kind of the labels (last digit of n with its sign)
//   t<n>  diagnostic level 1, 2 or 3 from the first digit; anything else 0
//   e m s u w  accepted and ignored
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_OPTIONS_H_
#define ELLFOCI_DRIVER_OPTIONS_H_

#include "annotate/settings.h"
#include "exchange/text_stream.h"

namespace ellfoci {

// What the command prints for -h, /? and --help: what it does, its options,
// where its guides are.
inline const char kUsage[] =
    "ellfoci: marks the two foci of every ellipse in the CAD exchange file\n"
    "JWC_TEMP.TXT in the current folder, and writes the result back into it.\n"
    "\n"
    "usage: ellfoci [-a<n>] [-b<n>] [-c<n>] [-t<n>]\n"
    "  -a<n>   colour and pen of the focus marks: last digit of n, 1 to 9 (3)\n"
    "  -b<n>   colour of the focal radii: last digit of n, 1 to 9 (1)\n"
    "  -c<n>   text kind of the labels: last digit of n, with its sign (2)\n"
    "  -t<n>   diagnostics: 1, 2 or 3 keep JWC_TEMP.TXT and leave the output\n"
    "          in JWC_TEMP.$$$; 0 replaces JWC_TEMP.TXT (0)\n"
    "  -e -m -s -u -w   accepted, no effect\n"
    "  -h /? --help     this text; no file is read or written\n"
    "Options start with - or /. README-en.txt and README-ja.txt beside\n"
    "ellfoci.exe tell more.\n";

// Whether the command line asks for the usage: an argument that is exactly
// -h, -H, /h, /H, -?, /? or --help, wherever it stands. Such a run prints
// kUsage and touches no file, so that a user's first try never rewrites a
// drawing.
bool AsksForUsage(int argc, char** argv);

// Applies one option argument, lead character included, to settings. An
// unknown letter is reported onto errors and otherwise ignored. At level 3
// the settings are echoed onto report.
void opt(Settings& settings, const char* arg, TextWriter& report, TextWriter& errors);

// The settings of a command line: every argument after the program's name
// that starts with "-" or "/" goes to opt, in order; other arguments are
// ignored.
Settings ReadOptions(int argc, char** argv, TextWriter& report, TextWriter& errors);

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_OPTIONS_H_

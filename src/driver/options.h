// Command-line options.
//
// An option is "-" or "/", a letter (either case) and a value text. What
// each letter sets, how its value is read, its default and its line of the
// usage stand in one table, kOptions; the options' dispatch, the level-3
// echo and the usage text all come from it.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_OPTIONS_H_
#define ELLFOCI_DRIVER_OPTIONS_H_

#include <string>

#include "annotate/settings.h"
#include "driver/console.h"

namespace ellfoci {

// How an option's value text is read. A bare letter, without a value,
// leaves its setting as it was, except for the level.
enum class ValueRule {
  kColour,    // the last digit of the leading integer; 0 or negative gives 1
  kTextKind,  // the last digit of the leading integer, with its sign
  kDegrees,   // the leading integer, as C's atoi reads it
  kLevel,     // 1, 2 or 3 from the first character; anything else, or none, 0
  kIgnored,   // accepted, with no effect
};

// One option letter.
struct OptionRow {
  char letter;           // lower case; the upper case is the same option
  int Settings::*field;  // what it sets; nullptr for kIgnored
  ValueRule rule;
  const char* echo;      // its name in the level-3 echo, or nullptr
  const char* english;   // its usage line after "-x<n>", with "(default)"
  const char* japanese;  // the same in Japanese, in Shift_JIS
};

// Every option the command knows, in the usage's order.
extern const OptionRow kOptions[];
extern const int kOptionCount;

// The command's version, "1.1.0", as the usage's first line names it.
extern const char kVersion[];

// What the command prints for -h, /? and their kin: what it does, its
// version, its options with their defaults, the forms that ask for it,
// where its guides are; in the language given, Japanese in Shift_JIS.
std::string UsageText(Language language);

// Whether the command line asks for the usage: an argument that is exactly
// -h, -H, /h, /H, -?, /? or --help, wherever it stands. Such a run prints
// UsageText and touches no file, so that a user's first try never rewrites
// a drawing.
bool AsksForUsage(int argc, char** argv);

// Applies one option argument, lead character included, to settings. An
// unknown letter is reported onto console.err and otherwise ignored. At
// level 3 the settings are echoed onto console.out.
void opt(Settings& settings, const char* arg, const Console& console);

// The settings of a command line: every argument after the program's name
// that starts with "-" or "/" goes to opt, in order; other arguments are
// ignored.
Settings ReadOptions(int argc, char** argv, const Console& console);

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_OPTIONS_H_

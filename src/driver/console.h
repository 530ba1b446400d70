// The console a run writes on, and the language it reads.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_CONSOLE_H_
#define ELLFOCI_DRIVER_CONSOLE_H_

#include "exchange/text_stream.h"

namespace ellfoci {

enum class Language { kEnglish, kJapanese };

// Japanese where the console shows Shift_JIS: on Windows, a console whose
// output code page is 932, or, for a process with no console at all, a
// system whose ANSI code page is 932. English everywhere else, a Windows
// console on UTF-8 (65001) and every Linux terminal included. Only the
// usage follows it; a run's messages are English everywhere.
Language ConsoleLanguage();

// Where a run shows what it has to say: its reports (levels 1 to 3 on the
// console, the options' echo) and its failure messages, and the language of
// its usage. The process hands in its standard output and error.
struct Console {
  TextWriter& out;
  TextWriter& err;
  Language language = Language::kEnglish;
};

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_CONSOLE_H_

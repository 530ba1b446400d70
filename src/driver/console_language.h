// The language the console reads, for the usage text.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_CONSOLE_LANGUAGE_H_
#define ELLFOCI_DRIVER_CONSOLE_LANGUAGE_H_

namespace ellfoci {

enum class Language { kEnglish, kJapanese };

// Japanese where the console shows Shift_JIS: on Windows, a console whose
// output code page is 932, or, for a process with no console at all, a
// system whose ANSI code page is 932. English everywhere else, a Windows
// console on UTF-8 (65001) and every Linux terminal included. Only the
// usage follows it; a run's messages are English everywhere.
Language ConsoleLanguage();

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_CONSOLE_LANGUAGE_H_

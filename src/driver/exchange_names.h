// The names of the files a run uses, all in the current folder, and the
// move of a lower-case exchange file to its upper-case name.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_EXCHANGE_NAMES_H_
#define ELLFOCI_DRIVER_EXCHANGE_NAMES_H_

#include "files/file_system.h"

namespace ellfoci {

constexpr const char* kExchangeFile = "JWC_TEMP.TXT";
constexpr const char* kExchangeFileLower = "jwc_temp.txt";
constexpr const char* kWorkFile = "JWC_TEMP.$$$";
// What a copy in place needs to be undone, on the disk until the copy is
// (journal.h).
constexpr const char* kJournalFile = "JWC_TEMP.JNL";
// The lower-case name moves through two transient names, so that the move
// also works where file names ignore case.
constexpr const char* kTransient1 = "JWC_x2x2.$$";
constexpr const char* kTransient2 = "JWC_x2x2.$$$";

// Moves "jwc_temp.txt", if there is one, to "JWC_TEMP.TXT": in one step
// where the system can, through the two transient names where a rename that
// changes only the case does not take. A file whose name is stored as
// "JWC_TEMP.TXT" (found under the lower-case name where names ignore case)
// is not moved at all. No file is ever replaced: when "JWC_TEMP.TXT" exists
// as well, the lower-case file is left under its own name and the
// upper-case one is the exchange file. A folder (or a link to one, or a
// link to nothing) under the lower-case name is not an exchange file and is
// left where it is. With no exchange file under either name, a plain file
// under a transient name (what a run killed on the way leaves) is moved to
// "JWC_TEMP.TXT".
void NormaliseExchangeName(FileSystem& fs);

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_EXCHANGE_NAMES_H_

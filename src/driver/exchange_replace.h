// The copy-back: the run's output takes the exchange file's place.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_EXCHANGE_REPLACE_H_
#define ELLFOCI_DRIVER_EXCHANGE_REPLACE_H_

#include <string>

#include "driver/outcome.h"
#include "driver/run_guard.h"
#include "exchange/text_stream.h"
#include "files/file_system.h"

namespace ellfoci {

// Puts the finished work file `work`, still open as `written` (the writer
// that wrote it, everything flushed to the system), in the place of the
// exchange file `exchange`, which held `input` when the run read it from
// the file of identity `read` (where given), so that the host finds the
// output under the exchange file's name and the work file is gone.
// `written` is closed.
//
// Wherever it can, the work file is first taken to the disk through its
// own writer and then renamed over the exchange file in one step, and the
// folder's entries taken to the disk: whatever stops the process, or the
// machine, the exchange file is either what the host wrote or the whole
// output, and the disk needs room for one output only. Where the system
// refuses that rename (a file the host shares but does not let go, a file
// system without the operation) or the exchange file is not a plain file
// (a link is written through, as the user set it up), the output is copied
// into the exchange file instead (Tcopy, with the journal `journal`, which
// says what a stopped or failed copy leaves).
//
// An exchange file that may not be written (read-only, another's, a folder)
// is refused before anything changes: status -1 with verb "open" and the
// exchange file's name, the work file kept. A work file that cannot be
// taken to the disk, and every failure of the copy, also fail with -1 and
// keep the work file; a work file whose close fails, with 1. The run's
// guard (where given) is handed over to the work file before the rename
// (RunGuard::HandOver). A folder sync
// that fails after the rename fails with -1, "write" and the exchange
// file's name: the output stands there, but may not after a power cut.
Outcome ReplaceExchangeFile(FileSystem& fs, TextWriter& written, const char* work,
                            const char* exchange, const std::string& input, const FileId* read,
                            const char* journal, RunGuard* guard = nullptr);

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_EXCHANGE_REPLACE_H_

// The copy-back: the run's output takes the exchange file's place.
//
// Layer: driver, the process; builds on annotate and exchange, and is the
// only layer that opens, renames or removes files by name.
#ifndef ELLFOCI_DRIVER_EXCHANGE_REPLACE_H_
#define ELLFOCI_DRIVER_EXCHANGE_REPLACE_H_

#include "driver/file_system.h"
#include "driver/outcome.h"
#include "exchange/text_stream.h"

// Puts the finished work file `work`, still open as `written` (the writer
// that wrote it, everything flushed to the system), in the place of the
// exchange file `exchange`, so that the host finds the output under the
// exchange file's name and the work file is gone. `written` is closed.
//
// Wherever it can, the work file is first taken to the disk through its
// own writer and then renamed over the exchange file in one step: whatever
// stops the process, or the machine, the exchange file is either what the
// host wrote or the whole output, and the disk needs room for one output
// only. Where the system refuses that rename (a file the host shares but
// does not let go, a file system without the operation) or the exchange
// file is not a plain file (a link is written through, as the user set it
// up), the output is copied into the exchange file instead (with room for
// it made sure of first), taken to the disk, and only then the work file
// removed.
//
// An exchange file that may not be written (read-only, another's, a folder)
// is refused before anything changes: status -1 with verb "open" and the
// exchange file's name, the work file kept. A work file that cannot be
// taken to the disk, a disk without room for the copy, and every failure of
// the copy, also fail with -1 and keep the work file; a work file whose
// close fails, with 1.
Outcome ReplaceExchangeFile(FileSystem& fs, TextWriter& written, const char* work,
                            const char* exchange);

#endif  // ELLFOCI_DRIVER_EXCHANGE_REPLACE_H_

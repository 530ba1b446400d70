// The file copier, and the count of an exchange file's lines.
//
// Layer: driver, the process; builds on annotate and exchange, and is the
// only layer that opens, renames or removes files by name.
#ifndef ELLFOCI_DRIVER_FILE_COPY_H_
#define ELLFOCI_DRIVER_FILE_COPY_H_

#include "driver/file_system.h"
#include "driver/outcome.h"
#include "exchange/text_stream.h"

// Reads in chunk by chunk (lines of at most 254 characters) and returns how
// many it read, stopping after max_lines: enough to tell an over-long file
// without reading all of it. Whether the reads went through, Close tells.
unsigned CountLines(TextReader& in, unsigned max_lines);

// Copies the file `from` over the content of the existing file `to`, chunk
// by chunk, and takes the copy to the disk: `to` keeps its name, links and
// permissions, and afterwards holds exactly from's bytes.
//
// Before a byte is written the disk must have room for the copy, so that a
// disk without it leaves `to` unchanged. Every failure has status -1 with
// the verb and name of the file it concerns: a file that will not open
// ("open"), a read ("read"), no room, a write or a flush to the disk
// ("write" and `to`). A `to` that is `from` itself under another name or
// through a link counts as a file that will not open.
Outcome Tcopy(FileSystem& fs, const char* from, const char* to);

#endif  // ELLFOCI_DRIVER_FILE_COPY_H_

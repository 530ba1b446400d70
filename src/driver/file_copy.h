// The file copier: copies an exchange file line by line and counts it.
//
// Layer: driver, the process; builds on annotate and exchange, and is the
// only layer that opens, renames or removes files by name.
#ifndef ELLFOCI_DRIVER_FILE_COPY_H_
#define ELLFOCI_DRIVER_FILE_COPY_H_

#include "driver/file_system.h"
#include "driver/outcome.h"
#include "exchange/text_stream.h"

// Passed as max_lines to copy every line.
constexpr unsigned kAllLines = 0;

// Copies in to out chunk by chunk (lines of at most 254 characters), up to
// max_lines chunks unless that is kAllLines, and returns the number copied.
// Whether the reads and writes went through, the streams' Close tells.
unsigned CopyLines(TextReader& in, TextWriter& out, unsigned max_lines);

// Copies the file `from` to the file `to` with CopyLines and stores the
// number of chunks copied in *lines (when lines is not null). With max_lines
// set the copy stops after that many chunks; the counting copy uses this to
// tell an over-long file without copying all of it.
//
// A file that will not open, a failed read or a failed write fails the copy
// with status -1 and the verb and name of that file. A `to` that is `from`
// itself under another name or through a link counts as a file that will not
// open: opening it would empty the file before it is read.
Outcome Tcopy(FileSystem& fs, const char* from, const char* to, unsigned max_lines,
              unsigned* lines);

#endif  // ELLFOCI_DRIVER_FILE_COPY_H_

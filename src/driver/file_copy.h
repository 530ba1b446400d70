// The file copier: copies an exchange file line by line and counts it.
#ifndef ELLFOCI_DRIVER_FILE_COPY_H_
#define ELLFOCI_DRIVER_FILE_COPY_H_

// Passed as max_lines to copy every line.
constexpr unsigned kAllLines = 0;

// Copies the file `from` to the file `to`, chunk by chunk (lines of at most
// 254 characters), and returns the number of chunks copied. With max_lines
// set the copy stops after that many chunks; the counting copy uses this to
// tell an over-long file without copying all of it.
//
// Does not return on failure: a file that will not open ("Cannot open
// file"), a failed read ("Cannot read file") or a failed write ("Cannot
// write file") is reported on standard error with the file's name and ends
// the process with status -1. A `to` that is `from` itself under another
// name or through a link counts as a file that will not open: opening it
// would empty the file before it is read.
unsigned Tcopy(const char* from, const char* to, unsigned max_lines);

#endif  // ELLFOCI_DRIVER_FILE_COPY_H_

// What the Linux and the Windows file systems do alike, through the C
// library: they share these rather than each spelling them out.
//
// Layer: driver, the process; builds on annotate and exchange, and is the
// only layer that opens, renames or removes files by name.
#ifndef ELLFOCI_DRIVER_STDIO_FILES_H_
#define ELLFOCI_DRIVER_STDIO_FILES_H_

#include <memory>

#include "exchange/file_handle.h"

// Opens name for reading in binary mode. Null for a name that does not open
// or that is a folder (which fopen opens on some systems).
std::unique_ptr<FileHandle> OpenStdioToRead(const char* name);

// Whether something other than a folder stands under name, links followed.
bool IsFileOrDeviceByStat(const char* name);

#endif  // ELLFOCI_DRIVER_STDIO_FILES_H_

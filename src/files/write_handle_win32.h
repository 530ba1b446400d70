// The writing handle over a file HANDLE of Windows, and the system's words
// for its errors.
//
// Layer: files, a floor of its own; includes nothing outside it.
#ifndef ELLFOCI_FILES_WRITE_HANDLE_WIN32_H_
#define ELLFOCI_FILES_WRITE_HANDLE_WIN32_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>

#include "files/file_handle.h"

namespace ellfoci {

// A writing handle over h, a file open for writing, which it takes over and
// closes. It gathers the writes in a buffer of its own (write_buffer.h) and
// hands them to the system when the buffer fills and on every flush, cut,
// sync and close; Cut ends a file on a disk at its file pointer, Sync is
// FlushFileBuffers. Once a write to the system failed it writes nothing
// more, and every later write, flush, cut and sync fails.
std::unique_ptr<WriteHandle> HandleWriter(HANDLE h);

// Fills *why, where given, with the system's last error and its words;
// false, for a caller to return.
bool FailedLastError(FileError* why);

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_WRITE_HANDLE_WIN32_H_

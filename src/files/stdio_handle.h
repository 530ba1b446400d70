// Handles over C streams: the files a file system opens to read, and the
// console. A file system writes its files through handles of its own
// (write_handle_posix.h, write_handle_win32.h).
//
// Layer: files, a floor of its own; includes nothing outside it.
#ifndef ELLFOCI_FILES_STDIO_HANDLE_H_
#define ELLFOCI_FILES_STDIO_HANDLE_H_

#include <cstdio>
#include <memory>

#include "files/file_handle.h"

namespace ellfoci {

// Whether a handle over a C stream closes it.
enum class Owning { kCloses, kLeavesOpen };

// A reading handle over a C stream: fread, and fseek to rewind. Null when f
// is null.
std::unique_ptr<ReadHandle> StdioReader(FILE* f, Owning owning);
// A writing handle over a C stream, as for the console: fwrite and fflush;
// Cut and Sync only flush, as a stream has no end to set and no disk of its
// own. Null when f is null.
std::unique_ptr<WriteHandle> StdioWriter(FILE* f, Owning owning);

// Whether the C library's code says there is no room for what is written:
// a full disk, a disk quota used up (where the system has quotas), or the
// process's file size limit. Each system's writing handle defines it.
bool LacksRoom(int code);

// Fills *why, where given, with the C library's code and its words (and
// no_room where LacksRoom); false, for a caller to return.
bool FailedWith(FileError* why, int code);

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_STDIO_HANDLE_H_

// Handles over C streams: the files a file system opens, and the console.
//
// Layer: files, the floor under exchange; includes nothing outside it.
#ifndef ELLFOCI_FILES_STDIO_HANDLE_H_
#define ELLFOCI_FILES_STDIO_HANDLE_H_

#include <cstdio>
#include <memory>

#include "files/file_handle.h"

namespace ellfoci {

// Whether a handle over a C stream closes it.
enum class Owning { kCloses, kLeavesOpen };

// What a file system adds to a C stream it writes, after its fflush: `cut`
// ends the file where the writing has come to (Cut), `sync` takes the bytes
// from the system to the disk (Sync). Without them, Cut does nothing and
// Sync is a flush. Each answers whether it went through.
struct StdioHooks {
  bool (*sync)(FILE*) = nullptr;
  bool (*cut)(FILE*) = nullptr;
};

// A reading handle over a C stream: fread, and fseek to rewind. Null when f
// is null.
std::unique_ptr<ReadHandle> StdioReader(FILE* f, Owning owning);
// A writing handle over a C stream: fwrite, fflush, and the hooks. Null
// when f is null.
std::unique_ptr<WriteHandle> StdioWriter(FILE* f, Owning owning, StdioHooks hooks = {});

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_STDIO_HANDLE_H_

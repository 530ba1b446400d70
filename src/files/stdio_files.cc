// Opening and looking through the C library, for both file systems.
#include "files/stdio_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/stdio_handle.h"

namespace ellfoci {

std::unique_ptr<ReadHandle> PlainFileReader(FILE* f, FileError* why) {
  if (f == nullptr) {
    FailedWith(why, errno);
    return nullptr;
  }
  struct stat st;
  // A folder that opens would fail only at the first read; a pipe or a
  // device would never end, or end anywhere.
  if (fstat(fileno(f), &st) != 0) {
    FailedWith(why, errno);
    fclose(f);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      FailedWith(why, EISDIR);
    } else {
      FailedSaying(why, "not a plain file");
    }
    fclose(f);
    return nullptr;
  }
  return StdioReader(f, Owning::kCloses);
}

}  // namespace ellfoci

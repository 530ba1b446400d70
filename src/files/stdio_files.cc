// Opening and looking through the C library, for both file systems.
#include "files/stdio_files.h"

#include <sys/stat.h>

#include <cstdio>

namespace ellfoci {

std::unique_ptr<FileHandle> PlainFileReader(FILE* f) {
  if (f == nullptr) return nullptr;
  struct stat st;
  // A folder that opens would fail only at the first read; a pipe or a
  // device would never end, or end anywhere.
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    fclose(f);
    return nullptr;
  }
  return StdioHandle(f, Owning::kCloses);
}

}  // namespace ellfoci

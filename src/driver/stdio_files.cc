// Opening and looking through the C library, for both file systems.
#include "driver/stdio_files.h"

#include <sys/stat.h>

#include <cstdio>

std::unique_ptr<FileHandle> OpenStdioToRead(const char* name) {
  FILE* f = fopen(name, "rb");
  if (f == nullptr) return nullptr;
  struct stat st;
  // A folder that opens would fail only later, at the first read.
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    fclose(f);
    return nullptr;
  }
  return StdioHandle(f, Owning::kCloses);
}

bool IsFileOrDeviceByStat(const char* name) {
  struct stat st;
  return stat(name, &st) == 0 && !S_ISDIR(st.st_mode);
}

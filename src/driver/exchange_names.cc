// The exchange file's name.
#include "driver/exchange_names.h"

#include <sys/stat.h>

#include <cstdio>

bool RenameNoReplace(const char* from, const char* to) {
#ifndef _WIN32
  // POSIX rename replaces its target; Windows refuses, and the two builds
  // must agree. On a file system that ignores case, to may be from itself
  // under another spelling: that is a move of the file onto its own name.
  struct stat target, source;
  if (lstat(to, &target) == 0) {
    if (lstat(from, &source) != 0 || source.st_dev != target.st_dev ||
        source.st_ino != target.st_ino) {
      return false;
    }
  }
#endif
  return rename(from, to) == 0;
}

// Whether name leads to something the run could read as an exchange file: a
// folder under that name is the user's and keeps it.
static bool CouldBeExchangeFile(const char* name) {
  struct stat st;
  return stat(name, &st) == 0 && !S_ISDIR(st.st_mode);
}

void NormaliseExchangeName() {
  if (!CouldBeExchangeFile(kExchangeFileLower)) return;
  if (!RenameNoReplace(kExchangeFileLower, kTransient1)) return;
  // Where a step fails, the file goes back to the name it came with.
  if (!RenameNoReplace(kTransient1, kTransient2)) {
    RenameNoReplace(kTransient1, kExchangeFileLower);
    return;
  }
  if (!RenameNoReplace(kTransient2, kExchangeFile)) {
    RenameNoReplace(kTransient2, kExchangeFileLower);
  }
}

// What is asked of any file system alike, on its Stat.
#include "files/file_system.h"

namespace ellfoci {

bool SameFile(FileSystem& fs, const char* a, const char* b, Links links) {
  FileStat sa = fs.Stat(a, links);
  FileStat sb = fs.Stat(b, links);
  return sa.exists() && sb.exists() && sa.id == sb.id;
}

bool FailedSaying(FileError* why, const char* text, bool no_room) {
  if (why != nullptr) {
    why->code = 0;
    why->text = text;
    why->no_room = no_room;
  }
  return false;
}

}  // namespace ellfoci

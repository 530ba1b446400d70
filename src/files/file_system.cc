// What is asked of any file system alike, on its Stat.
#include "files/file_system.h"

namespace ellfoci {

bool SameFile(FileSystem& fs, const char* a, const char* b, Links links) {
  FileStat sa = fs.Stat(a, links);
  FileStat sb = fs.Stat(b, links);
  auto exists = [](const FileStat& st) {
    return st.kind != Kind::kNone && st.kind != Kind::kUnknown;
  };
  return exists(sa) && exists(sb) && sa.id == sb.id;
}

}  // namespace ellfoci

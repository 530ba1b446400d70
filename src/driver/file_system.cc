// Streams over the handles a file system opens.
#include "driver/file_system.h"

#include <utility>

bool OpenFile(FileSystem& fs, const char* name, TextReader& in) {
  std::unique_ptr<FileHandle> file = fs.OpenToRead(name);
  bool opened = file != nullptr;
  in = FileReader(std::move(file));
  return opened;
}

bool OpenNewFile(FileSystem& fs, const char* name, TextWriter& out) {
  std::unique_ptr<FileHandle> file = fs.CreateFresh(name);
  bool opened = file != nullptr;
  out = FileWriter(std::move(file));
  return opened;
}

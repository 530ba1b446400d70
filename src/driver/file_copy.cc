// The file copier.
#include "driver/file_copy.h"

#include <memory>
#include <utility>

unsigned CountLines(TextReader& in, unsigned max_lines) {
  char line[kChunkMax + 1];
  unsigned count = 0;
  while (count < max_lines && ReadChunk(in, line) != 0) count++;
  return count;
}

Outcome Tcopy(FileSystem& fs, const char* from, const char* to) {
  TextReader in;
  if (!OpenFile(fs, from, in)) return Failure(-1, "open", from);
  // A `to` that leads to `from` would be written over while it is read.
  if (fs.SameFile(from, to, Links::kFollow)) return Failure(-1, "open", to);
  unsigned long long size = 0;
  if (!fs.SizeOf(from, &size)) return Failure(-1, "read", from);
  bool no_room = false;
  std::unique_ptr<FileHandle> file = fs.OpenToOverwrite(to, size, &no_room);
  if (file == nullptr) return Failure(-1, no_room ? "write" : "open", to);
  TextWriter out = FileWriter(std::move(file));
  // Lines are copied as the streams read and write them: the CR LF of each
  // is written back as it was.
  char line[kChunkMax + 1];
  while (size_t len = ReadChunk(in, line)) WriteText(out, line, len);
  // A copy that did not reach the disk is no copy.
  bool write_ok = SyncToDisk(out);
  if (!Close(out)) write_ok = false;
  bool read_ok = Close(in);
  if (!write_ok) return Failure(-1, "write", to);
  if (!read_ok) return Failure(-1, "read", from);
  return Outcome{};
}

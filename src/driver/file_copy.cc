// The file copier.
#include "driver/file_copy.h"

unsigned CopyLines(TextReader& in, TextWriter& out, unsigned max_lines) {
  char line[kChunkMax + 1];
  unsigned count = 0;
  while (max_lines == kAllLines || count < max_lines) {
    size_t len = ReadChunk(in, line);
    if (len == 0) break;
    count++;
    WriteText(out, line, len);
  }
  return count;
}

Outcome Tcopy(FileSystem& fs, const char* from, const char* to, unsigned max_lines,
              unsigned* lines) {
  TextReader in;
  if (!OpenFile(fs, from, in)) return Failure(-1, "open", from);
  // A `to` that leads to `from` would be emptied by opening it for writing.
  TextWriter out;
  if (fs.SameFile(from, to, Links::kFollow) || !OpenFile(fs, to, out)) {
    return Failure(-1, "open", to);
  }
  unsigned count = CopyLines(in, out, max_lines);
  bool write_ok = Close(out);
  bool read_ok = Close(in);
  if (!write_ok) return Failure(-1, "write", to);
  if (!read_ok) return Failure(-1, "read", from);
  if (lines != nullptr) *lines = count;
  return Outcome{};
}

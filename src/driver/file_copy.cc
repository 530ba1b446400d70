// The file copier.
#include "driver/file_copy.h"

#include <cstdio>
#include <cstdlib>

#include "exchange/text_stream.h"

static void Fail(const char* what, const char* name) {
  fprintf(stderr, "Cannot %s file: %s \n", what, name);
  exit(-1);
}

unsigned Tcopy(const char* from, const char* to, unsigned max_lines) {
  static TextIn in;  // holds a 64 KiB buffer: kept off the stack
  TextOut out;
  if (!OpenTextIn(in, from)) Fail("open", from);
  if (!OpenTextOut(out, to)) Fail("open", to);
  char line[kChunkMax + 1];
  unsigned count = 0;
  while (max_lines == kAllLines || count < max_lines) {
    size_t len = ReadChunk(in, line);
    if (len == 0) break;
    count++;
    WriteText(out, line, len);
  }
  if (!CloseTextOut(out)) Fail("write", to);
  if (!CloseTextIn(in)) Fail("read", from);
  return count;
}

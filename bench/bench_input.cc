// Loading and slicing the benchmark drawing.
#include "bench_input.h"

#include <sstream>
#include <vector>

#include "exchange/file_streams.h"
#include "exchange/text_stream.h"
#include "files/file_system.h"

namespace ellfoci {

const char* DrawingFile() { return ELLFOCI_BENCH_DRAWING; }

// Empty means not loaded yet: LoadDrawing tests this to skip a second read, and an empty file
// counts as a failure for the same reason.
static std::string content;

bool LoadDrawing() {
  if (!content.empty()) return true;
  TextReader in;
  if (!OpenFile(*SystemFileSystem(), DrawingFile(), in)) return false;
  char line[kChunkMax + 1];
  while (size_t n = ReadChunk(in, line)) content.append(line, n);
  return Close(in) && !content.empty();
}

const std::string& DrawingContent() { return content; }

std::string LinesTagged(const char* tags) {
  std::vector<std::string> wanted;
  std::istringstream words(tags);
  for (std::string tag; words >> tag;) {
    if (tag[0] == '_') tag[0] = ' ';
    wanted.push_back(tag);
  }
  const std::string& drawing = DrawingContent();
  std::string picked;
  for (size_t start = 0, end; start < drawing.size(); start = end) {
    end = drawing.find('\n', start);
    // The end is one past the newline, so each slice keeps it and the next starts right after; a
    // last line without one ends at the drawing's size.
    end = end == std::string::npos ? drawing.size() : end + 1;
    for (const std::string& tag : wanted) {
      if (drawing.compare(start, tag.size(), tag) == 0) {
        picked.append(drawing, start, end - start);
        // One match is enough: without the break a line that fits two tags would be picked twice.
        break;
      }
    }
  }
  return picked;
}

long CountLines(const std::string& text) {
  long n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace ellfoci

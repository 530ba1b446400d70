// The benchmark drawing, for the microbenchmarks.
//
// make_drawing.py writes the drawing into the build folder when the
// benchmarks are built; these functions give it as the scanner reads it.
#ifndef ELLFOCI_BENCH_BENCH_INPUT_H_
#define ELLFOCI_BENCH_BENCH_INPUT_H_

#include <string>

namespace ellfoci {

// The drawing file's name.
const char* DrawingFile();

// Loads the drawing's content, once; false if the file does not open or
// read. The benchmarks' main loads it before any benchmark runs.
bool LoadDrawing();

// The drawing's content as read (CR LF as plain newlines).
const std::string& DrawingContent();

// The lines of the drawing whose first characters are one of tags, a
// blank-separated list ("ci pt"; "_" stands for a leading blank), in order.
std::string LinesTagged(const char* tags);

// The number of newlines in text.
long CountLines(const std::string& text);

}  // namespace ellfoci

#endif  // ELLFOCI_BENCH_BENCH_INPUT_H_

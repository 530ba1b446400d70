// The benchmark drawing, for the microbenchmarks.
//
// make_drawing.py writes the drawing into the build folder when the
// benchmarks are built; these functions give it as the scanner reads it.
#ifndef ELLFOCI_BENCH_BENCH_INPUT_H_
#define ELLFOCI_BENCH_BENCH_INPUT_H_

#include <string>

// The drawing file's name.
const char* DrawingFile();

// The drawing's content as read (CR LF as plain newlines), loaded once.
// Ends the process with a message if the file does not open.
const std::string& DrawingContent();

// The lines of the drawing whose first characters are one of tags, a
// blank-separated list ("ci pt"; "_" stands for a leading blank), in order.
std::string LinesTagged(const char* tags);

// The number of newlines in text.
long CountLines(const std::string& text);

#endif  // ELLFOCI_BENCH_BENCH_INPUT_H_

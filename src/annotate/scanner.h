// The record scanner: the command's main loop over the exchange file.
//
// Reads the input chunk by chunk (lines of at most 254 characters) and
// dispatches each on its first one or two characters, so that every record
// takes effect before the next is read and the output keeps the input's
// order: comments and "bz" lines are copied, attribute records are captured,
// "hs" fills the layer-group scales, and each "ci" record is annotated.
// Other records (lines, points, texts, ...) produce no output.
//
// Layer: annotate, what the command does with the records; builds on
// exchange only.
#ifndef ELLFOCI_ANNOTATE_SCANNER_H_
#define ELLFOCI_ANNOTATE_SCANNER_H_

#include <cstddef>

struct RunState;

// Handles one chunk of len characters (line[len] is NUL).
void DispatchRecord(RunState& rs, const char* line, size_t len);

// Scans rs.fp into rs.fpw, at most jd_limit chunks. jd_xmax, the line count
// of the input, only appears in the level-3 trace. Returns 0; a read error
// is left in rs.fp.error for the caller.
int JW_BRINDOL(RunState& rs, unsigned jd_xmax, unsigned jd_limit);

#endif  // ELLFOCI_ANNOTATE_SCANNER_H_

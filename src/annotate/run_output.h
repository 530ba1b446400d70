// The whole output of a run: the scan of the exchange file and the records
// that end it.
//
// Layer: annotate, what the command does with the records; builds on
// exchange only.
#ifndef ELLFOCI_ANNOTATE_RUN_OUTPUT_H_
#define ELLFOCI_ANNOTATE_RUN_OUTPUT_H_

#include <string>

struct RunState;

// The longest exchange file processed, in lines of at most 254 characters.
constexpr unsigned kLineLimit = 50000;

// Scans rs.fp into rs.fpw and ends the output: the not-an-ellipse notice if
// a plain circle was met, the level 1 comments, the level 2 end report, and
// the restore block. jd_xmax is the input's line count, for the reports. A
// read or write error is left in the streams for the caller.
void WriteRunOutput(RunState& rs, unsigned jd_xmax);

// WriteRunOutput over memory: input holds the exchange file's content as
// read (plain newlines); returns what the run writes to the work file.
std::string ProcessInMemory(RunState& rs, const std::string& input, unsigned jd_xmax);

#endif  // ELLFOCI_ANNOTATE_RUN_OUTPUT_H_

// One run of the command, from its arguments to its exit status.
//
// The host starts the command in the folder of the exchange file. The run
// copies the exchange file to the work file to count its lines, refuses a
// file of more than kLineLimit lines, scans the exchange file into the work
// file, and at diagnostic level 0 copies the work file back over the
// exchange file and removes it. Levels 1 to 3 leave both files for
// inspection.
#ifndef ELLFOCI_DRIVER_RUN_H_
#define ELLFOCI_DRIVER_RUN_H_

#include <string>

struct RunState;

// The longest exchange file processed, in lines of at most 254 characters.
constexpr unsigned kLineLimit = 50000;

// Hands every argument that starts with "-" or "/" to opt, in order.
void ReadOptions(RunState& rs, int argc, char** argv);

// Scans rs.fp into rs.fpw and ends the output: the not-an-ellipse notice if
// a plain circle was met, the level 1 comments, the level 2 end report, and
// the restore block. jd_xmax is the input's line count, for the reports.
void WriteRunOutput(RunState& rs, unsigned jd_xmax);

// WriteRunOutput over memory: input holds the exchange file's content as
// read (plain newlines); returns what the run writes to the work file.
std::string ProcessInMemory(RunState& rs, const std::string& input, unsigned jd_xmax);

// Runs the command in the current folder and returns 0. Every failure is
// reported and ends the process: status 1 for the run's own steps, -1 for
// the copier's. Before the copy-back no failure touches the exchange file;
// a copy-back that does not finish keeps the work file.
int RunCommand(RunState& rs, int argc, char** argv);

#endif  // ELLFOCI_DRIVER_RUN_H_

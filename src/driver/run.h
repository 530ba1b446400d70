// One run of the command, from its arguments to its exit status.
//
// The host starts the command in the folder of the exchange file. The run
// counts the exchange file's lines, refuses a file of more than kLineLimit
// lines, scans the exchange file into a work file it makes afresh, and at
// diagnostic level 0 puts the work file in the exchange file's place. Levels 1 to 3 leave both
// files for inspection. One run at a time works in a folder.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_RUN_H_
#define ELLFOCI_DRIVER_RUN_H_

#include "driver/console.h"
#include "exchange/text_stream.h"
#include "files/file_system.h"

namespace ellfoci {

// Prints the usage onto console.out and returns 0, touching no file, when
// the command line asks for it (AsksForUsage). Otherwise runs the command
// in the current folder, every file operation through fs, reports a failure
// on the file it names onto console.err, once, as "Cannot <open|read|write>
// file: NAME ", and returns the exit status: 0 when done, 1 when a step of
// the run failed, -1 when the count, the work file's making or the
// copy-back failed, the folder's run guard cannot be had (another run works
// in the folder, or the system gives no guard for it), or a copy in place
// that an earlier run stopped cannot be undone (RecoverStoppedCopy). A
// failure stops the run at once. Before the copy-back no failure touches
// the exchange file but that undoing, which gives it back the drawing the
// stopped run read; a copy-back that does not finish keeps the work file,
// and leaves the exchange file with part of the output only where a copy
// in place was stopped and the drawing could not be put back, with the
// journal kept for the next run to put it back.
int RunAndReport(int argc, char** argv, FileSystem& fs, Console console);

// How the copy-back's replace waits for another program that holds the
// exchange file for a moment (a scanner, an indexer): tried again with
// growing pauses for about a second before the run falls back to the copy
// in place. For the system's file system that main hands the run.
HeldFileRetries ReplaceRetries();

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_RUN_H_

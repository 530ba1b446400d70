// The work file's leftovers: which are the command's own to remove.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_WORK_FILE_H_
#define ELLFOCI_DRIVER_WORK_FILE_H_

#include "files/file_system.h"

namespace ellfoci {

// Whether `leftover`, as Stat told it with the name taken as itself, is
// certainly a work file this command left: a plain file of its own (no
// link, no second name), the user's, in this folder, whatever its mode, and
// not the exchange file (`exchange`, links followed) under
// another name.
bool IsOwnLeftover(const FileStat& leftover, const FileStat& exchange);

// Removes what stands under `work` if it is the command's own leftover
// (IsOwnLeftover, beside the exchange file `exchange`): the file removed is
// the one that was checked, not whatever stands under the name by then.
// Anything else stays as it is, and the work file then cannot be made.
void RemoveOwnLeftover(FileSystem& fs, const char* work, const char* exchange);

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_WORK_FILE_H_

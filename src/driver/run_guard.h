// The run guard: one run at a time works on a folder's exchange file.
//
// The guard is a lock on the exchange file itself (FileSystem::LockFile):
// every run opens that file, by whatever path, natively, under Wine or from
// another machine through a network folder, so every run meets the lock,
// and no kill or power cut leaves it behind, as it is no file. A run that
// renames its output over the exchange file makes a new file there: it
// locks its work file before, and lets go of the exchange file's lock only
// then (Windows renames nothing over a file still open). A run that starts
// meanwhile finds one or the other locked.
//
// Layer: driver, the process; builds on annotate, exchange and files, and
// is the only layer that decides which files are opened, renamed or removed.
#ifndef ELLFOCI_DRIVER_RUN_GUARD_H_
#define ELLFOCI_DRIVER_RUN_GUARD_H_

#include <memory>

#include "driver/outcome.h"
#include "files/file_system.h"

namespace ellfoci {

class RunGuard {
 public:
  // Takes the guard, before the run touches any file: locks the exchange
  // file, under whichever of its names it stands (JWC_TEMP.TXT, the
  // lower-case name, a transient name), and makes sure no other run holds
  // the work file on its way to take the exchange file's place and that
  // the name still leads to the file locked. Fails with -1, "open" and the
  // work file's name where another run holds the guard or the system gives
  // no lock; with -1, "open" and the exchange file's name where no plain
  // file stands under any of its names, or it does not open.
  Outcome Take(FileSystem& fs);
  // Before `work` is renamed over the exchange file: locks it and only then
  // lets go of the exchange file's lock. False, with the exchange file
  // still locked, where it cannot: the output then goes by the copy in
  // place.
  bool HandOver(FileSystem& fs, const char* work);

 private:
  std::unique_ptr<FileLock> exchange_, work_;
};

}  // namespace ellfoci

#endif  // ELLFOCI_DRIVER_RUN_GUARD_H_

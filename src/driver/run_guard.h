// One run at a time in a folder.
//
// Two runs in one folder would share the exchange file and the work file:
// each would empty the other's output, or read it as its input. The guard
// belongs to the folder; a run holds it from before its first rename to
// after the copy-back, and the system lets go of it when the process ends,
// however it ends, so a killed run never blocks the next one.
//
// Layer: driver, the process; builds on annotate and exchange, and is the
// only layer that opens, renames or removes files by name.
#ifndef ELLFOCI_DRIVER_RUN_GUARD_H_
#define ELLFOCI_DRIVER_RUN_GUARD_H_

#include "files/file_system.h"

// The current folder's guard, held from a successful Take until it is
// destroyed.
class RunGuard {
 public:
  explicit RunGuard(FileSystem& fs) : fs_(fs) {}
  ~RunGuard() {
    if (held_) fs_.ReleaseFolderGuard();
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

  // Takes the guard. Returns false, at once and touching no file, when
  // another run (of this process or another) holds it, and also where the
  // system cannot give it for the folder (a folder the user may list but not
  // open, a file system that refuses locks): no run goes ahead unguarded.
  bool Take();

 private:
  FileSystem& fs_;
  bool held_ = false;
};

#endif  // ELLFOCI_DRIVER_RUN_GUARD_H_

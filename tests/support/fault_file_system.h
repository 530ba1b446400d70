// A file system that fails on purpose, for the tests of a run's failure
// paths.
//
// It passes every operation to the file system under it (the system's own,
// unless another is given), except those it is told to fail: the Nth operation of a kind on a given
// name fails the way the system would make it fail (an open that is refused, a read or a write that
// does not go through, a flush that the disk refuses, a rename or a removal that is refused, a
// guard that another run holds), or makes the process die there: after that nothing it does reaches
// the disk. Reads, writes, flushes and closes are counted per name over every handle opened under
// it.
#ifndef ELLFOCI_TESTS_SUPPORT_FAULT_FILE_SYSTEM_H_
#define ELLFOCI_TESTS_SUPPORT_FAULT_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "files/file_system.h"
#include "support/forwarding_file_system.h"

namespace ellfoci {

enum class Op {
  kOpenToRead,
  kCreateFresh,
  kOpenToOverwrite,
  kNoRoom,      // the disk has no room for what is to be written over the file
  kRead,        // a read error
  kRewind,      // the file cannot go back to its start
  kWrite,       // a write that fails without writing a byte
  kShortWrite,  // a write that writes half its bytes, then fails
  kFlush,       // the hand-over to the system fails
  kCut,         // the file's end cannot be set
  kSync,        // the disk refuses to keep what was written
  kClose,
  kMayWrite,          // the file may not be written
  kSyncFolder,        // the disk refuses to keep the folder's entries (any name)
  kRenameNoReplace,   // from is the name
  kReplaceInOneStep,  // from is the name
  kRemove,
  kDieAfterRename,    // the process ends right after this rename: nothing more is done
  kDieAfterWrite,     // the process ends right after this write went to the system
  kGuardHeld,         // another run holds the lock (any name)
  kGuardUnavailable,  // the system has no lock here (any name)
  kGuardNotOpened,    // the file to lock does not open (any name)
};

// One fault: the nth operation op on name (counted from 1) fails; with a
// step (driver/steps.h), the nth within that step of the run ("the scan's
// first read"), wherever the calls before it fell.
struct Fault {
  Op op;
  std::string name;
  int nth = 1;
  const char* step = nullptr;
};

// The system's own file system, one for the whole test program: it keeps
// no state of its own.
FileSystem& SystemFiles();

class FaultFileSystem : public ForwardingFileSystem {
 public:
  // Over the system's own file system.
  explicit FaultFileSystem(std::vector<Fault> faults)
      : ForwardingFileSystem(SystemFiles()), faults_(std::move(faults)) {}
  // Over base, which must outlive it: any file system, one in memory too.
  FaultFileSystem(std::vector<Fault> faults, FileSystem* base)
      : ForwardingFileSystem(*base), faults_(std::move(faults)) {}

  // Counts op on name, in all and within the current step; whether this
  // one is to fail.
  bool Fails(Op op, const std::string& name);
  void BeginStep(const char* step) override {
    step_ = step;
    ForwardingFileSystem::BeginStep(step);
  }
  // Whether the process has died (kDieAfterWrite, kDieAfterRename): every
  // operation since has failed and done nothing.
  bool dead() const { return dead_; }
  void Die() { dead_ = true; }

  std::unique_ptr<ReadHandle> OpenToRead(const char* name, FileError* why) override;
  std::unique_ptr<WriteHandle> CreateFresh(const char* name, FileError* why) override;
  std::unique_ptr<WriteHandle> OpenToOverwrite(const char* name, unsigned long long size,
                                               const FileId* must_be, FileError* why) override;
  bool MayWrite(const char* name) override;
  bool SyncFolder(FileError* why) override;
  bool RenameNoReplace(const char* from, const char* to, FileError* why) override;
  bool ReplaceInOneStep(const char* from, const char* to, FileError* why) override;
  bool Remove(const char* name, FileError* why) override;
  bool RemoveIfStill(const char* name, const FileId& id, FileError* why) override;
  Locking LockFile(const char* name, std::unique_ptr<FileLock>* held, FileId* locked,
                   FileError* why) override;

 private:
  // The system's writing handle, wrapped so that its writes can fail; null
  // where the system opened nothing.
  std::unique_ptr<WriteHandle> Wrap(const char* name, std::unique_ptr<WriteHandle> real);

  std::vector<Fault> faults_;
  std::map<std::pair<Op, std::string>, int> counts_;
  std::map<std::tuple<Op, std::string, std::string>, int> step_counts_;  // by step
  std::string step_;   // the run's current step, as it named it
  bool dead_ = false;  // a kDieAfter... has struck: nothing reaches the disk any more
};

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_FAULT_FILE_SYSTEM_H_

// A file system that passes every call on to another: the base of test
// doubles that override only what they change.
#ifndef ELLFOCI_TESTS_SUPPORT_FORWARDING_FILE_SYSTEM_H_
#define ELLFOCI_TESTS_SUPPORT_FORWARDING_FILE_SYSTEM_H_

#include <memory>

#include "files/file_system.h"

namespace ellfoci {

// Holds a reference to another file system and hands each operation to it, with arguments and
// result unchanged. A derived class overrides what it wants to alter and reaches the plain
// behaviour through base() or this class's version. Handles and locks come back unwrapped, so
// later reads, writes and closes go straight to them and bypass this object.
class ForwardingFileSystem : public FileSystem {
 public:
  // Over base, which must outlive it.
  explicit ForwardingFileSystem(FileSystem& base) : base_(base) {}

  std::unique_ptr<ReadHandle> OpenToRead(const char* name, FileError* why) override {
    return base_.OpenToRead(name, why);
  }
  std::unique_ptr<WriteHandle> CreateFresh(const char* name, FileError* why) override {
    return base_.CreateFresh(name, why);
  }
  std::unique_ptr<WriteHandle> OpenToOverwrite(const char* name, unsigned long long size,
                                               const FileId* must_be, FileError* why) override {
    return base_.OpenToOverwrite(name, size, must_be, why);
  }
  FileStat Stat(const char* name, Links links) override { return base_.Stat(name, links); }
  bool MayWrite(const char* name) override { return base_.MayWrite(name); }
  bool HasEntrySpelled(const char* name) override { return base_.HasEntrySpelled(name); }
  bool SyncFolder(FileError* why) override { return base_.SyncFolder(why); }
  bool RenameNoReplace(const char* from, const char* to, FileError* why) override {
    return base_.RenameNoReplace(from, to, why);
  }
  bool ReplaceInOneStep(const char* from, const char* to, FileError* why) override {
    return base_.ReplaceInOneStep(from, to, why);
  }
  bool Remove(const char* name, FileError* why) override { return base_.Remove(name, why); }
  // Does not pass through Remove above, so a derived class that overrides Remove alone misses
  // these removals.
  bool RemoveIfStill(const char* name, const FileId& id, FileError* why) override {
    return base_.RemoveIfStill(name, id, why);
  }
  Locking LockFile(const char* name, std::unique_ptr<FileLock>* held, FileId* locked,
                   FileError* why) override {
    return base_.LockFile(name, held, locked, why);
  }
  std::string CurrentFolder() override { return base_.CurrentFolder(); }
  // An override must still call this, as FaultFileSystem does, or the file systems underneath
  // never learn of the step.
  void BeginStep(const char* step) override { base_.BeginStep(step); }

 protected:
  // The file system under this one.
  FileSystem& base() { return base_; }

 private:
  // Not owned, and as a reference it cannot be switched to another file system later.
  FileSystem& base_;
};

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_FORWARDING_FILE_SYSTEM_H_

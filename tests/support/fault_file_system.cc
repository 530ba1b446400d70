// The failing file system: counts, and wraps the system's handles.
#include "support/fault_file_system.h"

#include <memory>
#include <string>
#include <utility>

namespace ellfoci {

namespace {

// Closes a handle of the system's for a handle that fails on purpose: after
// a death there is nothing left to hand over, and the handle only goes.
template <typename Handle>
bool CloseAsTold(FaultFileSystem& fs, const std::string& name, Handle& real) {
  if (fs.dead()) {
    // Dead, the process closes nothing: the handle only goes.
    (void)real.Close();
    return false;
  }
  bool closed = real.Close();
  return !fs.Fails(Op::kClose, name) && closed;
}

// A reading handle whose reads, rewinds and close ask the file system
// whether they are to fail before they reach the system's handle.
class FaultReadHandle : public ReadHandle {
 public:
  FaultReadHandle(FaultFileSystem& fs, std::string name, std::unique_ptr<ReadHandle> real)
      : fs_(fs), name_(std::move(name)), real_(std::move(real)) {}

  bool Read(char* buf, size_t capacity, size_t* got) override {
    *got = 0;
    if (fs_.dead() || fs_.Fails(Op::kRead, name_)) return false;
    return real_->Read(buf, capacity, got);
  }
  bool Rewind() override {
    if (fs_.dead() || fs_.Fails(Op::kRewind, name_)) return false;
    return real_->Rewind();
  }
  bool Close() override { return CloseAsTold(fs_, name_, *real_); }
  FileError Why() const override { return real_->Why(); }

 private:
  FaultFileSystem& fs_;
  std::string name_;
  std::unique_ptr<ReadHandle> real_;
};

// A writing handle whose writes, flushes, cuts, syncs and close ask the
// file system whether they are to fail before they reach the system's.
class FaultWriteHandle : public WriteHandle {
 public:
  FaultWriteHandle(FaultFileSystem& fs, std::string name, std::unique_ptr<WriteHandle> real)
      : fs_(fs), name_(std::move(name)), real_(std::move(real)) {}

  bool Write(const char* bytes, size_t n) override {
    // A file that refused a write refuses the later ones too, as a full
    // disk does.
    if (fs_.dead() || write_failed_ || fs_.Fails(Op::kWrite, name_)) {
      write_failed_ = true;
      return false;
    }
    if (fs_.Fails(Op::kShortWrite, name_)) {
      // The half that went, or did not, is what the caller finds; the write
      // fails either way.
      (void)real_->Write(bytes, n / 2);
      write_failed_ = true;
      return false;
    }
    bool wrote = real_->Write(bytes, n);
    if (fs_.Fails(Op::kDieAfterWrite, name_)) {
      // What was written has reached the system, as a killed process's
      // writes have; nothing after it does.
      // As far as the system takes them: a flush that fails leaves what it left.
      (void)real_->Flush();
      fs_.Die();
    }
    return wrote;
  }
  // A flush or a sync that the system refuses has still done what it could.
  bool Flush() override {
    if (fs_.dead()) return false;
    bool flushed = real_->Flush();
    return !fs_.Fails(Op::kFlush, name_) && flushed;
  }
  bool Cut() override {
    if (fs_.dead() || fs_.Fails(Op::kCut, name_)) return false;
    return real_->Cut();
  }
  bool Sync() override {
    if (fs_.dead()) return false;
    bool synced = real_->Sync();
    return !fs_.Fails(Op::kSync, name_) && synced;
  }
  bool Close() override { return CloseAsTold(fs_, name_, *real_); }
  FileError Why() const override { return real_->Why(); }

 private:
  FaultFileSystem& fs_;
  std::string name_;
  std::unique_ptr<WriteHandle> real_;
  bool write_failed_ = false;
};

// A failure made on purpose, told as the system would tell it; false.
bool RefusedHere(FileError* why, bool no_room = false) {
  return FailedSaying(
      why, no_room ? "no room (a fault made on purpose)" : "refused (a fault made on purpose)",
      no_room);
}

}  // namespace

FileSystem& SystemFiles() {
  static const std::unique_ptr<FileSystem> system = SystemFileSystem();
  return *system;
}

bool FaultFileSystem::Fails(Op op, const std::string& name) {
  int n = ++counts_[{op, name}];
  int in_step = ++step_counts_[{op, name, step_}];
  for (const Fault& f : faults_) {
    if (f.op != op || f.name != name) continue;
    if (f.step == nullptr ? f.nth == n : f.step == step_ && f.nth == in_step) return true;
  }
  return false;
}

std::unique_ptr<ReadHandle> FaultFileSystem::OpenToRead(const char* name, FileError* why) {
  if (dead_ || Fails(Op::kOpenToRead, name)) return NoHandle<ReadHandle>(RefusedHere(why));
  std::unique_ptr<ReadHandle> real = base().OpenToRead(name, why);
  if (real == nullptr) return nullptr;
  return std::make_unique<FaultReadHandle>(*this, name, std::move(real));
}

std::unique_ptr<WriteHandle> FaultFileSystem::CreateFresh(const char* name, FileError* why) {
  if (dead_ || Fails(Op::kCreateFresh, name)) return NoHandle<WriteHandle>(RefusedHere(why));
  return Wrap(name, base().CreateFresh(name, why));
}

std::unique_ptr<WriteHandle> FaultFileSystem::OpenToOverwrite(const char* name,
                                                              unsigned long long size,
                                                              const FileId* must_be,
                                                              FileError* why) {
  if (dead_ || Fails(Op::kOpenToOverwrite, name)) return NoHandle<WriteHandle>(RefusedHere(why));
  if (Fails(Op::kNoRoom, name)) return NoHandle<WriteHandle>(RefusedHere(why, true));
  return Wrap(name, base().OpenToOverwrite(name, size, must_be, why));
}

std::unique_ptr<WriteHandle> FaultFileSystem::Wrap(const char* name,
                                                   std::unique_ptr<WriteHandle> real) {
  if (real == nullptr) return nullptr;
  return std::make_unique<FaultWriteHandle>(*this, name, std::move(real));
}

bool FaultFileSystem::MayWrite(const char* name) {
  return !Fails(Op::kMayWrite, name) && base().MayWrite(name);
}

bool FaultFileSystem::RenameNoReplace(const char* from, const char* to, FileError* why) {
  if (dead_ || Fails(Op::kRenameNoReplace, from)) return RefusedHere(why);
  bool renamed = base().RenameNoReplace(from, to, why);
  // Counted over every name: the Nth rename of the run.
  if (renamed && Fails(Op::kDieAfterRename, "")) dead_ = true;
  return renamed;
}

bool FaultFileSystem::ReplaceInOneStep(const char* from, const char* to, FileError* why) {
  if (dead_ || Fails(Op::kReplaceInOneStep, from)) return RefusedHere(why);
  return base().ReplaceInOneStep(from, to, why);
}

bool FaultFileSystem::Remove(const char* name, FileError* why) {
  if (dead_ || Fails(Op::kRemove, name)) return RefusedHere(why);
  return base().Remove(name, why);
}

bool FaultFileSystem::SyncFolder(FileError* why) {
  // A sync the disk refuses has still done what it could.
  if (dead_) return RefusedHere(why);
  bool synced = base().SyncFolder(why);
  return !Fails(Op::kSyncFolder, "") && synced;
}

bool FaultFileSystem::RemoveIfStill(const char* name, const FileId& id, FileError* why) {
  if (dead_ || Fails(Op::kRemove, name)) return RefusedHere(why);
  return base().RemoveIfStill(name, id, why);
}

Locking FaultFileSystem::LockFile(const char* name, std::unique_ptr<FileLock>* held, FileId* locked,
                                  FileError* why) {
  // Counted over every name: the Nth lock of the run.
  if (Fails(Op::kGuardHeld, "")) return Locking::kHeldElsewhere;
  if (Fails(Op::kGuardUnavailable, "")) {
    RefusedHere(why);
    return Locking::kUnavailable;
  }
  if (Fails(Op::kGuardNotOpened, "")) {
    RefusedHere(why);
    return Locking::kNotOpened;
  }
  return base().LockFile(name, held, locked, why);
}

}  // namespace ellfoci

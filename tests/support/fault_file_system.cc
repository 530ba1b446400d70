// The failing file system: counts, and wraps the system's handles.
#include "support/fault_file_system.h"

#include <memory>

namespace ellfoci {

namespace {

// A handle whose reads, writes, flushes and closes ask the file system
// whether they are to fail before they reach the system's handle.
class FaultHandle : public FileHandle {
 public:
  FaultHandle(FaultFileSystem& fs, std::string name, std::unique_ptr<FileHandle> real)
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
  bool Write(const char* bytes, size_t n) override {
    // A file that refused a write refuses the later ones too, as a full
    // disk does.
    if (fs_.dead() || write_failed_ || fs_.Fails(Op::kWrite, name_)) {
      write_failed_ = true;
      return false;
    }
    if (fs_.Fails(Op::kShortWrite, name_)) {
      real_->Write(bytes, n / 2);
      write_failed_ = true;
      return false;
    }
    bool wrote = real_->Write(bytes, n);
    if (fs_.Fails(Op::kDieAfterWrite, name_)) {
      // What was written has reached the system, as a killed process's
      // writes have; nothing after it does.
      real_->Flush();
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
  bool Close() override {
    // After a death there is nothing left to hand over: what the system had
    // stays as it was, and the handle only goes.
    if (fs_.dead()) {
      real_->Close();
      return false;
    }
    bool closed = real_->Close();
    return !fs_.Fails(Op::kClose, name_) && closed;
  }

 private:
  FaultFileSystem& fs_;
  std::string name_;
  std::unique_ptr<FileHandle> real_;
  bool write_failed_ = false;
};

}  // namespace

std::unique_ptr<FileHandle> FaultFileSystem::Wrap(const char* name,
                                                  std::unique_ptr<FileHandle> real) {
  if (real == nullptr) return nullptr;
  return std::make_unique<FaultHandle>(*this, name, std::move(real));
}

bool FaultFileSystem::Fails(Op op, const std::string& name) {
  int n = ++counts_[{op, name}];
  for (const Fault& f : faults_) {
    if (f.op == op && f.name == name && f.nth == n) return true;
  }
  return false;
}

std::unique_ptr<FileHandle> FaultFileSystem::OpenToRead(const char* name) {
  if (dead_ || Fails(Op::kOpenToRead, name)) return nullptr;
  return Wrap(name, base_->OpenToRead(name));
}

std::unique_ptr<FileHandle> FaultFileSystem::CreateFresh(const char* name) {
  if (dead_ || Fails(Op::kCreateFresh, name)) return nullptr;
  return Wrap(name, base_->CreateFresh(name));
}

std::unique_ptr<FileHandle> FaultFileSystem::OpenToOverwrite(const char* name,
                                                             unsigned long long size,
                                                             bool* no_room) {
  *no_room = false;
  if (dead_ || Fails(Op::kOpenToOverwrite, name)) return nullptr;
  if (Fails(Op::kNoRoom, name)) {
    *no_room = true;
    return nullptr;
  }
  return Wrap(name, base_->OpenToOverwrite(name, size, no_room));
}

bool FaultFileSystem::MayWrite(const char* name) {
  return !Fails(Op::kMayWrite, name) && base_->MayWrite(name);
}

bool FaultFileSystem::RenameNoReplace(const char* from, const char* to) {
  if (dead_ || Fails(Op::kRenameNoReplace, from)) return false;
  bool renamed = base_->RenameNoReplace(from, to);
  // Counted over every name: the Nth rename of the run.
  if (renamed && Fails(Op::kDieAfterRename, "")) dead_ = true;
  return renamed;
}

bool FaultFileSystem::ReplaceInOneStep(const char* from, const char* to) {
  return !dead_ && !Fails(Op::kReplaceInOneStep, from) && base_->ReplaceInOneStep(from, to);
}

bool FaultFileSystem::Remove(const char* name) {
  return !dead_ && !Fails(Op::kRemove, name) && base_->Remove(name);
}

bool FaultFileSystem::SetOutputMark(const char* name, bool marked) {
  if (dead_ || Fails(marked ? Op::kMark : Op::kUnmark, name)) return false;
  bool set = base_->SetOutputMark(name, marked);
  return !(marked && Fails(Op::kMarkNotKept, name)) && set;
}

bool FaultFileSystem::RemoveIfStill(const char* name, const FileId& id) {
  return !dead_ && !Fails(Op::kRemove, name) && base_->RemoveIfStill(name, id);
}

Guard FaultFileSystem::TakeFolderGuard(std::unique_ptr<FolderGuard>* held) {
  if (Fails(Op::kGuardHeld, "")) return Guard::kHeldElsewhere;
  if (Fails(Op::kGuardUnavailable, "")) return Guard::kUnavailable;
  return base_->TakeFolderGuard(held);
}

}  // namespace ellfoci

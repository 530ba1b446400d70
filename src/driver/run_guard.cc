// The run guard: the locks a run takes and hands over.
#include "driver/run_guard.h"

#include <initializer_list>
#include <memory>
#include <utility>

#include "driver/exchange_names.h"
#include "driver/work_file.h"

namespace ellfoci {

namespace {

// How often a name that leads to another file once locked is tried again,
// before the run takes it for another run's doing.
constexpr int kTries = 3;

// The name the exchange file stands under, as the run will find it: the
// first of its names that a plain file stands under (links followed), or
// null.
const char* ExchangeFileName(FileSystem& fs) {
  for (const char* name : {kExchangeFile, kExchangeFileLower, kTransient2, kTransient1}) {
    if (fs.Stat(name, Links::kFollow).kind == Kind::kPlainFile) return name;
  }
  return nullptr;
}

// Why no exchange file could be locked: nothing, or no plain file, under
// its names, or one that does not open, with the system's words for it.
Outcome NoExchangeFile(FileSystem& fs) {
  FileError why;
  const char* name = ExchangeFileName(fs);
  if (name != nullptr) {
    // Only to ask the system why: a plain file, opened to read, never waits.
    std::unique_ptr<ReadHandle> file = fs.OpenToRead(name, &why);
    // Opened after all: nothing was read, and the message stands as it is.
    if (file != nullptr) (void)file->Close();
  } else if (fs.Stat(kExchangeFile, Links::kFollow).kind == Kind::kNone) {
    // What stands under the other spelling is what names that ignore case
    // would show under this one.
    name = kExchangeFileLower;
  }
  return Outcome::Failed(Status::kFileFailed, Verb::kOpen, kExchangeFile,
                         ExchangeReason(fs, name != nullptr ? name : kExchangeFile, why));
}

Outcome AnotherRun(Cause cause, const FileError& why = {}) {
  Reason reason;
  reason.cause = cause;
  reason.error = why;
  return Outcome::Failed(Status::kFileFailed, Verb::kOpen, kWorkFile, reason);
}

}  // namespace

Outcome RunGuard::Take(FileSystem& fs) {
  bool opened = true;
  for (int attempt = 0; attempt < kTries; attempt++) {
    const char* name = ExchangeFileName(fs);
    if (name == nullptr) return NoExchangeFile(fs);
    std::unique_ptr<FileLock> lock;
    FileId locked;
    opened = true;
    FileError why;
    switch (fs.LockFile(name, &lock, &locked, &why)) {
      case Locking::kTaken:
        break;
      case Locking::kNotOpened:
        // Gone or swapped since it was looked at, or not to be read: looked
        // for again, and a file that never opens is one the run cannot read,
        // whose reason NoExchangeFile asks of the file as it then stands.
        opened = false;
        continue;
      case Locking::kHeldElsewhere:
        return AnotherRun(Cause::kAnotherRun);
      case Locking::kUnavailable:
        return AnotherRun(Cause::kNoGuard, why);
    }
    // A run that is renaming its output over the exchange file holds its
    // work file. Only a file that may be a run's own is asked: nothing of
    // another's is opened.
    const FileStat work = fs.Stat(kWorkFile, Links::kAsThemselves);
    FileStat exchange = fs.Stat(name, Links::kFollow);
    if (IsOwnLeftover(work, exchange)) {
      std::unique_ptr<FileLock> work_lock;
      FileId work_id;
      // Only a lock held elsewhere counts here: a work file that does not
      // lock for any other reason is no other run's, and no failure.
      if (fs.LockFile(kWorkFile, &work_lock, &work_id, nullptr) == Locking::kHeldElsewhere)
        return AnotherRun(Cause::kAnotherRun);
    }
    // Asked last: a rename over the name between the lock and the look at
    // the work file shows here.
    exchange = fs.Stat(name, Links::kFollow);
    if (exchange.kind == Kind::kPlainFile && exchange.id == locked) {
      exchange_ = std::move(lock);
      return Outcome{};
    }
  }
  return !opened || ExchangeFileName(fs) == nullptr ? NoExchangeFile(fs)
                                                    : AnotherRun(Cause::kAnotherRun);
}

bool RunGuard::HandOver(FileSystem& fs, const char* work) {
  std::unique_ptr<FileLock> lock;
  FileId locked;
  // A hand-over refused is no failure: the caller copies in place instead.
  if (fs.LockFile(work, &lock, &locked, nullptr) != Locking::kTaken) return false;
  work_ = std::move(lock);
  exchange_.reset();
  return true;
}

}  // namespace ellfoci

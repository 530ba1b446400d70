// The copy-back: a flush and a rename in one step where the system allows
// it, the copy in place where it does not.
#include "driver/exchange_replace.h"

#include <string>

#include "driver/file_copy.h"
#include "driver/steps.h"

namespace ellfoci {

Outcome ReplaceExchangeFile(FileSystem& fs, TextWriter& written, const char* work,
                            const char* exchange, const std::string& input, const FileId* read,
                            const char* journal, RunGuard* guard) {
  fs.BeginStep(kStepCopyBack);
  // Before anything changes: a rename would replace a read-only file that
  // the copy could not have written.
  if (!fs.MayWrite(exchange)) {
    Reason read_only;
    read_only.cause = Cause::kExchangeReadOnly;
    return Outcome::Failed(Status::kFileFailed, Verb::kOpen, exchange, read_only);
  }
  bool work_is_plain = fs.Stat(work, Links::kAsThemselves).kind == Kind::kPlainFile;
  // The output must be on the disk before it takes the exchange file's
  // name, or before the exchange file is written over: otherwise a power
  // cut could leave that name to an empty file.
  if (work_is_plain && !SyncToDisk(written))
    return Outcome::Failed(Status::kFileFailed, Verb::kWrite, work, SystemReason(Why(written)));
  if (!Close(written))
    return Outcome::Failed(Status::kRunFailed, Verb::kWrite, work, SystemReason(Why(written)));
  Kind now = fs.Stat(exchange, Links::kAsThemselves).kind;
  bool plain_or_none = now == Kind::kPlainFile || now == Kind::kNone;
  // The guard goes over to the work file first: Windows renames nothing
  // over a file that the run still holds open to lock it.
  // A refused replace is no failure, and why it was refused is of no use:
  // the copy in place below follows, and reports what fails there.
  if (work_is_plain && plain_or_none && (guard == nullptr || guard->HandOver(fs, work)) &&
      fs.ReplaceInOneStep(work, exchange, nullptr)) {
    // The new name must stand after a power cut before the run says done.
    FileError why;
    if (!fs.SyncFolder(&why))
      return Outcome::Failed(Status::kFileFailed, Verb::kWrite, exchange, SystemReason(why));
    return Outcome{};
  }
  // Refused (a file held open without leave to delete it, a file system
  // without the rename, a folder the user may not write), or a link: the
  // copy in place still gets the output there, though not in one step.
  // The exchange file keeps its name, links and permissions; the work file
  // goes only once the copy is on the disk.
  return Tcopy(fs, work, exchange, input, read, journal);
}

}  // namespace ellfoci

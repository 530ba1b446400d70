// The file copier.
#include "driver/file_copy.h"

#include <memory>
#include <string>

#include "driver/journal.h"
#include "driver/steps.h"
#include "files/sha256.h"

namespace ellfoci {

unsigned CountLines(TextReader& in, unsigned max_lines) { return CountChunks(in, max_lines); }

// Reads the whole file `name` (ReadWholeFile), the outcome as the copier
// reports it.
static Outcome ReadWhole(FileSystem& fs, const char* name, std::string* bytes) {
  FileError why;
  switch (ReadWholeFile(fs, name, bytes, &why)) {
    case Whole::kDone:
      return Outcome{};
    case Whole::kNotOpened:
      return Outcome::Failed(Status::kFileFailed, Verb::kOpen, name, StrangerReason(fs, name, why));
    case Whole::kFailed:
      break;
  }
  return Outcome::Failed(Status::kFileFailed, Verb::kRead, name, SystemReason(why));
}

// The outcome, as the copier reports it, of an open of `to` to write over
// it that failed: a lack of room, like any failure after the open, is a
// write that failed; `room` is what the copy needs beyond what `to` takes.
static Outcome NotOpened(const char* to, const FileError& why, unsigned long long room) {
  Reason reason = SystemReason(why, room);
  if (why.held) reason.cause = Cause::kExchangeHeld;
  return Outcome::Failed(Status::kFileFailed, why.no_room ? Verb::kWrite : Verb::kOpen, to, reason);
}

Outcome Tcopy(FileSystem& fs, const char* from, const char* to, const std::string& to_before,
              const FileId* to_id, const char* journal) {
  fs.BeginStep(kStepCopyInPlace);
  std::string output;
  Outcome read = ReadWhole(fs, from, &output);
  if (!read.done()) return read;
  // A `to` that leads to `from` would be written over while it is read.
  if (SameFile(fs, from, to, Links::kFollow)) {
    Reason second_name;
    second_name.cause = Cause::kExchangeNotPlain;
    second_name.stranger = Stranger::kSecondName;
    return Outcome::Failed(Status::kFileFailed, Verb::kOpen, to, second_name);
  }
  FileError why;
  std::unique_ptr<WriteHandle> target = fs.OpenToOverwrite(to, output.size(), to_id, &why);
  if (target == nullptr) {
    return NotOpened(to, why,
                     output.size() > to_before.size() ? output.size() - to_before.size() : 0);
  }
  JournalHeader header;
  header.input_size = to_before.size();
  header.input_hash = Sha256Of(to_before);
  header.output_size = output.size();
  header.output_hash = Sha256Of(output);
  header.work = fs.Stat(from, Links::kAsThemselves).id;
  FileId journal_id;
  Outcome journaled = WriteJournal(fs, journal, header, to_before, &journal_id);
  if (!journaled.done()) {
    (void)target->Close();  // nothing was written through it: the journal's failure is the one
    return journaled;
  }
  fs.BeginStep(kStepCopyInPlace);
  Written written;
  if (WriteOverOpen(*target, output, &written) == Whole::kDone) {
    if (!fs.RemoveIfStill(journal, journal_id, &why)) {
      Reason stays = SystemReason(why);
      stays.cause = Cause::kJournalStays;
      return Outcome::Failed(Status::kFileFailed, Verb::kWrite, journal, stays);
    }
    // A work file that stays is an ordinary leftover for the next run.
    (void)fs.Remove(from, nullptr);
    return Outcome{};
  }
  if (written == Written::kPart) {
    // The old content goes back; only if that fails too does the journal
    // stay, for the next run to put it back.
    // The copy's failure is the one reported: put_back tells how far the
    // way back got, and a journal that stays is the next run's to act on.
    Written put_back;
    fs.BeginStep(kStepPutBack);
    FileError put_back_why;
    (void)WriteOver(fs, to, to_before, to_id, &put_back, &put_back_why);
    if (put_back == Written::kWhole) (void)fs.RemoveIfStill(journal, journal_id, &put_back_why);
  }
  // Written::kWhole: the output is on the disk but its close failed; the
  // journal stays for the next run, which undoes the copy and works again.
  return Outcome::Failed(Status::kFileFailed, Verb::kWrite, to, SystemReason(target->Why()));
}

}  // namespace ellfoci

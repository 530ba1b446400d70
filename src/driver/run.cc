// The order of a run's file operations, its limits and its exit statuses.
#include "driver/run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "annotate/run_output.h"
#include "annotate/scanner.h"
#include "annotate/settings.h"
#include "driver/exchange_names.h"
#include "driver/exchange_replace.h"
#include "driver/file_copy.h"
#include "driver/journal.h"
#include "driver/options.h"
#include "driver/outcome.h"
#include "driver/run_guard.h"
#include "driver/steps.h"
#include "driver/work_file.h"
#include "exchange/file_streams.h"
#include "exchange/text_stream.h"

namespace ellfoci {

// "he" is a notice line, in Shift_JIS as the host reads it: too many
// elements, and the limit.
static const char kOverLimitNotice[] =
    "he  \x97\x76\x91\x66\x90\x94\x83\x49\x81\x5B\x83\x6F\x81\x5B    MAX=%u\n";

// The run's steps in order, up to the first that fails; prints nothing of a
// failure, which it returns. Every stream a step opens is closed before it
// returns.
static Outcome RunSteps(int argc, char** argv, FileSystem& fs, Console console) {
  const Settings settings = ReadOptions(argc, argv, console);
  if (settings.isTest == 2) Emit(console.out, "#### debug #### \n");
  // Held until the run returns, after the copy-back. A second run in the
  // folder is refused as the work file it cannot have, and so is a run
  // where the system cannot give the guard: none goes ahead unguarded.
  RunGuard guard;
  Outcome guarded = guard.Take(fs);
  if (!guarded.done()) return guarded;
  // A folder whose entries cannot be taken to the disk (one the user may
  // enter but not read) would leave where the output's name stands after a
  // power cut to chance: refused before anything changes.
  FileError why;
  if (!fs.SyncFolder(&why))
    return Outcome::Failed(Status::kFileFailed, Verb::kOpen, kWorkFile, SystemReason(why));
  // A copy in place that an earlier run could not finish is undone before
  // anything else, so that no half-written exchange file is read as a
  // drawing: the run then works on the drawing as if that run had not been.
  fs.BeginStep(kStepRecover);
  Outcome recovered = RecoverStoppedCopy(fs, kJournalFile, kWorkFile, kExchangeFile);
  if (!recovered.done()) return recovered;
  fs.BeginStep(kStepNames);
  NormaliseExchangeName(fs);

  // The count stops one line past the limit: enough to tell an over-long
  // file. It only reads; the scan is the first to write the work file. The
  // scan reads the same open file again from its start, so what it reads is
  // what was counted, whatever is renamed meanwhile; the bytes of the count
  // are kept, to be put back should the copy in place fail.
  fs.BeginStep(kStepCount);
  std::string input;
  TextReader fp;
  if (!OpenFile(fs, kExchangeFile, fp, &input, &why)) {
    return Outcome::Failed(Status::kFileFailed, Verb::kOpen, kExchangeFile,
                           ExchangeReason(fs, kExchangeFile, why));
  }
  // Who the file read is: a copy in place writes into that file only.
  const FileStat read = fs.Stat(kExchangeFile, Links::kFollow);
  // The work file is the run's own, made fresh and written through one
  // handle only: whatever else stands under its name (a link, a device, a
  // pipe, another's file, a second name of a file) is never written through
  // and stays as it is; only this command's own leftover is removed.
  TextWriter fpw;
  RemoveOwnLeftover(fs, kWorkFile, kExchangeFile);
  if (!OpenNewFile(fs, kWorkFile, fpw, &why)) {
    return Outcome::Failed(Status::kFileFailed, Verb::kOpen, kWorkFile,
                           StrangerReason(fs, kWorkFile, why));
  }
  unsigned jd_xmax = CountLines(fp, kLineLimit + 1);
  if (jd_xmax > kLineLimit) {
    // The notice is the whole work file; the exchange file stays as it was.
    Emit(fpw, kOverLimitNotice, kLineLimit);
    if (!Close(fpw))
      return Outcome::Failed(Status::kRunFailed, Verb::kWrite, kWorkFile, SystemReason(Why(fpw)));
    Reason too_many;
    too_many.cause = Cause::kTooManyLines;
    too_many.number = kLineLimit;
    return Outcome::Failed(Status::kRunFailed, Verb::kCount, kExchangeFile, too_many);
  }
  if (!Rewind(fp)) {
    return Outcome::Failed(Status::kFileFailed, Verb::kRead, kExchangeFile, SystemReason(Why(fp)));
  }

  fs.BeginStep(kStepScan);
  WriteRunOutput(ScanContext{settings, fpw, console.out}, fp, jd_xmax);

  bool read_ok = Close(fp);
  bool write_ok = Flush(fpw);
  if (!read_ok)
    return Outcome::Failed(Status::kRunFailed, Verb::kRead, kExchangeFile, SystemReason(Why(fp)));
  if (!write_ok)
    return Outcome::Failed(Status::kRunFailed, Verb::kWrite, kWorkFile, SystemReason(Why(fpw)));
  // A failed copy-back keeps the work file, so the output survives.
  if (settings.isTest == 0) {
    return ReplaceExchangeFile(fs, fpw, kWorkFile, kExchangeFile, input, &read.id, kJournalFile,
                               &guard);
  }
  if (!Close(fpw))
    return Outcome::Failed(Status::kRunFailed, Verb::kWrite, kWorkFile, SystemReason(Why(fpw)));
  return Outcome{};
}

HeldFileRetries ReplaceRetries() { return HeldFileRetries{{0, 50, 100, 150, 250, 450}}; }

int RunAndReport(int argc, char** argv, FileSystem& fs, Console console) {
  if (AsksForUsage(argc, argv)) {
    std::string usage = UsageText(console.language);
    WriteText(console.out, usage.data(), usage.size());
    return 0;
  }
  Outcome outcome = RunSteps(argc, argv, fs, console);
  if (outcome.reported()) {
    // The message first, as it always was, then what happened and what to
    // do, in the console's language.
    const std::string lines =
        outcome.Message() + "\n" + ReasonText(outcome.reason(), console.language) + "\n";
    WriteText(console.err, lines.data(), lines.size());
  }
  return outcome.exit_status();
}

}  // namespace ellfoci

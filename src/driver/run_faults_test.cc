// Every step of a run made to fail in turn, through a file system that
// fails on purpose: each failure gives its status and message, leaves the
// exchange file as the host wrote it or as the whole output, and wherever
// the copy-back did not finish keeps the output in the work file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "driver/exchange_names.h"
#include "driver/journal.h"
#include "driver/run.h"
#include "driver/steps.h"
#include "files/sha256.h"
#include "support/exchange_replace_support.h"
#include "support/fault_file_system.h"
#include "support/reason_lines.h"
#include "support/run_in_memory.h"
#include "support/sample_drawings.h"
#include "support/scratch_folder.h"

namespace ellfoci {

namespace {

// What a file holds after the run, besides literal bytes.
const char kIn[] = "<the input>";
const char kOut[] = "<the whole output>";
const char kAny[] = "<some bytes>";
const char kNone[] = "-";

// What a run makes of input in a folder of its own, nothing disturbed.
std::string OutputOf(const std::string& input) {
  ScratchFolder scratch;
  WriteFile(kExchangeFile, input);
  FaultFileSystem fs({});
  EXPECT_EQ(RunCommand(fs, {}).status, 0);
  return ReadFile(kExchangeFile);
}

struct FaultCase {
  const char* name;
  std::vector<Fault> faults;
  int status;
  const char* err;  // the message, as it always was
  Cause cause;      // what the reason line after it tells, where there is one
  std::string exchange_after, work_after;
  std::vector<const char*> args = {};
  bool journal_left = false;  // the journal stays for the next run to undo the copy
};

void Expect(const std::string& name, const std::string& got, const std::string& expected,
            const std::string& output) {
  if (expected == kAny) {
    EXPECT_NE(got, kNone) << name;
  } else {
    EXPECT_EQ(got, expected == kIn    ? kCommentAndEllipse
                   : expected == kOut ? output
                                      : expected)
        << name;
  }
}

TEST(RunFaultsTest, EveryStepFailsSafely) {
  const std::string output = OutputOf(kCommentAndEllipse);
  ASSERT_NE(output.find("L1 + L2"), std::string::npos) << output;
  const char* no_open_txt = "Cannot open file: JWC_TEMP.TXT \n";
  const char* no_open_wrk = "Cannot open file: JWC_TEMP.$$$ \n";
  const char* no_read_txt = "Cannot read file: JWC_TEMP.TXT \n";
  const char* no_read_wrk = "Cannot read file: JWC_TEMP.$$$ \n";
  const char* no_write_txt = "Cannot write file: JWC_TEMP.TXT \n";
  const char* no_write_wrk = "Cannot write file: JWC_TEMP.$$$ \n";
  const char* no_open_jnl = "Cannot open file: JWC_TEMP.JNL \n";
  const char* no_write_jnl = "Cannot write file: JWC_TEMP.JNL \n";
  const Fault refused_rename = {Op::kReplaceInOneStep, kWorkFile};
  // Faults in a step count within it: the scan reads the same open file
  // again from its start, after the count. The count writes nothing; the
  // copy in place writes the output line by line.
  const FaultCase cases[] = {
      {"nothing fails", {}, 0, "", Cause::kSystem, kOut, kNone},
      // The guard.
      {"another run holds the guard",
       {{Op::kGuardHeld, ""}},
       -1,
       no_open_wrk,
       Cause::kAnotherRun,
       kIn,
       kNone},
      {"no guard for the folder",
       {{Op::kGuardUnavailable, ""}},
       -1,
       no_open_wrk,
       Cause::kNoGuard,
       kIn,
       kNone},
      {"the exchange file never opens to be locked",
       {{Op::kGuardNotOpened, "", 1}, {Op::kGuardNotOpened, "", 2}, {Op::kGuardNotOpened, "", 3}},
       -1,
       no_open_txt,
       Cause::kSystem,
       kIn,
       kNone},
      {"the exchange file opens to be locked only at the second try",
       {{Op::kGuardNotOpened, ""}},
       0,
       "",
       Cause::kSystem,
       kOut,
       kNone},
      {"the folder's entries cannot be taken to the disk",
       {{Op::kSyncFolder, ""}},
       -1,
       no_open_wrk,
       Cause::kSystem,
       kIn,
       kNone},
      // The count.
      {"count: exchange file does not open",
       {{Op::kOpenToRead, kExchangeFile}},
       -1,
       no_open_txt,
       Cause::kSystem,
       kIn,
       kNone},
      {"work file cannot be made",
       {{Op::kCreateFresh, kWorkFile}},
       -1,
       no_open_wrk,
       Cause::kSystem,
       kIn,
       kNone},
      {"count: read error", {{Op::kRead, kExchangeFile}}, -1, no_read_txt, Cause::kSystem, kIn, ""},
      {"count: the file cannot go back to its start",
       {{Op::kRewind, kExchangeFile}},
       -1,
       no_read_txt,
       Cause::kSystem,
       kIn,
       ""},
      // The scan.
      {"scan: read error",
       {{Op::kRead, kExchangeFile, 1, kStepScan}},
       1,
       no_read_txt,
       Cause::kSystem,
       kIn,
       kAny},
      {"scan: write error", {{Op::kWrite, kWorkFile}}, 1, no_write_wrk, Cause::kSystem, kIn, ""},
      {"scan: half a write",
       {{Op::kShortWrite, kWorkFile}},
       1,
       no_write_wrk,
       Cause::kSystem,
       kIn,
       "# "},
      {"scan: flush fails", {{Op::kFlush, kWorkFile}}, 1, no_write_wrk, Cause::kSystem, kIn, kAny},
      {"scan: exchange file's close fails",
       {{Op::kClose, kExchangeFile}},
       1,
       no_read_txt,
       Cause::kSystem,
       kIn,
       kAny},
      // The copy-back.
      {"work file not kept on the disk",
       {{Op::kSync, kWorkFile}},
       -1,
       no_write_wrk,
       Cause::kSystem,
       kIn,
       kOut},
      {"work file's close fails",
       {{Op::kClose, kWorkFile}},
       1,
       no_write_wrk,
       Cause::kSystem,
       kIn,
       kOut},
      {"exchange file may not be written",
       {{Op::kMayWrite, kExchangeFile}},
       -1,
       no_open_txt,
       Cause::kExchangeReadOnly,
       kIn,
       kOut},
      {"the folder's entries do not reach the disk after the rename",
       {{Op::kSyncFolder, "", 1, kStepCopyBack}},
       -1,
       no_write_txt,
       Cause::kSystem,
       kOut,
       kNone},
      {"rename refused: the copy in place", {refused_rename}, 0, "", Cause::kSystem, kOut, kNone},
      {"copy in place: work file does not open",
       {refused_rename, {Op::kOpenToRead, kWorkFile}},
       -1,
       no_open_wrk,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: read error",
       {refused_rename, {Op::kRead, kWorkFile}},
       -1,
       no_read_wrk,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: the journal cannot be made",
       {refused_rename, {Op::kCreateFresh, kJournalFile}},
       -1,
       no_open_jnl,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: the journal does not write",
       {refused_rename, {Op::kWrite, kJournalFile}},
       -1,
       no_write_jnl,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: the folder's entries do not reach the disk",
       {refused_rename, {Op::kSyncFolder, "", 1, kStepJournal}},
       -1,
       no_write_jnl,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: exchange file does not open",
       {refused_rename, {Op::kOpenToOverwrite, kExchangeFile}},
       -1,
       no_open_txt,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: no room",
       {refused_rename, {Op::kNoRoom, kExchangeFile}},
       -1,
       no_write_txt,
       Cause::kDiskFull,
       kIn,
       kOut},
      // A failed write, flush, cut or sync puts the drawing back.
      {"copy in place: write error",
       {refused_rename, {Op::kWrite, kExchangeFile}},
       -1,
       no_write_txt,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: the third write fails",
       {refused_rename, {Op::kWrite, kExchangeFile, 3, kStepCopyInPlace}},
       -1,
       no_write_txt,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: half a write",
       {refused_rename, {Op::kShortWrite, kExchangeFile}},
       -1,
       no_write_txt,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: flush fails",
       {refused_rename, {Op::kFlush, kExchangeFile}},
       -1,
       no_write_txt,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: the end cannot be set",
       {refused_rename, {Op::kCut, kExchangeFile}},
       -1,
       no_write_txt,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: not kept on the disk",
       {refused_rename, {Op::kSync, kExchangeFile}},
       -1,
       no_write_txt,
       Cause::kSystem,
       kIn,
       kOut},
      {"copy in place: a write fails, and so does the way back",
       {refused_rename,
        {Op::kWrite, kExchangeFile, 3, kStepCopyInPlace},
        {Op::kOpenToOverwrite, kExchangeFile, 1, kStepPutBack}},
       -1,
       no_write_txt,
       Cause::kSystem,
       kAny,
       kOut,
       {},
       true},
      {"copy in place: exchange file's close fails",
       {refused_rename, {Op::kClose, kExchangeFile, 1, kStepCopyInPlace}},
       -1,
       no_write_txt,
       Cause::kSystem,
       kOut,
       kOut,
       {},
       true},
      {"copy in place: work file not removed",
       {refused_rename, {Op::kRemove, kWorkFile}},
       0,
       "",
       Cause::kSystem,
       kOut,
       kOut},
      {"copy in place: the journal is not removed",
       {refused_rename, {Op::kRemove, kJournalFile}},
       -1,
       no_write_jnl,
       Cause::kJournalStays,
       kOut,
       kOut,
       {},
       true},
      // Levels that keep the work file.
      {"level 1: work file's close fails",
       {{Op::kClose, kWorkFile}},
       1,
       no_write_wrk,
       Cause::kSystem,
       kIn,
       kAny,
       {"-t1"}},
      {"level 2: no copy-back to fail",
       {refused_rename, {Op::kSync, kWorkFile}, {Op::kMayWrite, kExchangeFile}},
       0,
       "",
       Cause::kSystem,
       kIn,
       kAny,
       {"-t2"}},
  };
  for (const FaultCase& c : cases) {
    ScratchFolder scratch;
    WriteFile(kExchangeFile, kCommentAndEllipse);
    FaultFileSystem fs(c.faults);
    Shown shown = RunCommand(fs, c.args);
    EXPECT_EQ(shown.status, c.status) << c.name;
    const Report report = SplitReport(shown.err);
    EXPECT_EQ(report.message, c.err) << c.name;
    if (*c.err != '\0') {
      EXPECT_TRUE(IsReasonOf(report.reason, c.cause)) << c.name << ": " << report.reason;
    }
    EXPECT_EQ(report.rest, "") << c.name;
    Expect(c.name, ReadFile(kExchangeFile), c.exchange_after, output);
    Expect(c.name + std::string(": work file"), ReadFile(kWorkFile), c.work_after, output);
    EXPECT_EQ(ReadFile(kJournalFile) != kNone, c.journal_left) << c.name;
  }
}

// Over the limit the work file holds the notice alone; a notice that cannot
// be written says so.
TEST(RunFaultsTest, OverLimitNoticeThatCannotBeWritten) {
  std::string over_limit;
  for (int i = 0; i <= 50000; i++) over_limit += "#\r\n";
  struct Case {
    const char* name;
    std::vector<Fault> faults;
    const char* err;
  } cases[] = {
      {"written", {}, "Too many lines: JWC_TEMP.TXT \n"},
      {"write error", {{Op::kWrite, kWorkFile}}, "Cannot write file: JWC_TEMP.$$$ \n"},
      {"close fails", {{Op::kClose, kWorkFile}}, "Cannot write file: JWC_TEMP.$$$ \n"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    WriteFile(kExchangeFile, over_limit);
    FaultFileSystem fs(c.faults);
    Shown shown = RunCommand(fs, {});
    EXPECT_EQ(shown.status, 1) << c.name;
    const Report report = SplitReport(shown.err);
    EXPECT_EQ(report.message, c.err) << c.name;
    EXPECT_TRUE(IsReasonOf(report.reason, c.faults.empty() ? Cause::kTooManyLines : Cause::kSystem))
        << c.name << ": " << report.reason;
    EXPECT_EQ(ReadFile(kExchangeFile), over_limit) << c.name;
  }
}

// The files a run may leave: the exchange file, the work file, the
// journal.
std::string Folder() {
  return ReadFile(kExchangeFile) + "|" + ReadFile(kWorkFile) + "|" + ReadFile(kJournalFile);
}

// The process dies after each write of the copy in place, the journal's
// included, in turn. The next run undoes what the stopped copy did and
// works on the drawing: its output, as if the stopped run had not been,
// and no file of the command's left. Where the host has written its next
// drawing in between, the next run works on that one.
TEST(RunFaultsTest, DeathDuringTheCopyInPlaceIsUndoneByTheNextRun) {
  const std::string output = OutputOf(kCommentAndEllipse);
  const std::string next_drawing = "# the next drawing\r\nci 0 0 20 0 0 0.5 0\r\n";
  const std::string next_output = OutputOf(next_drawing);
  const size_t writes = static_cast<size_t>(std::count(output.begin(), output.end(), '\n'));
  ASSERT_GT(writes, 10u) << "the copy in place writes line by line";
  struct Death {
    const char* name;
    size_t count;
  } deaths[] = {{kJournalFile, 2}, {kExchangeFile, writes}};
  for (const Death& death : deaths) {
    for (size_t n = 1; n <= death.count; n++) {
      for (bool host_writes : {false, true}) {
        const std::string at = std::string(death.name) + " " + std::to_string(n) +
                               (host_writes ? ", the host's next drawing" : "");
        ScratchFolder scratch;
        WriteFile(kExchangeFile, kCommentAndEllipse);
        {
          FaultFileSystem dying({{Op::kReplaceInOneStep, kWorkFile},
                                 {Op::kDieAfterWrite, death.name, static_cast<int>(n)}});
          RunCommand(dying, {});
          ASSERT_TRUE(dying.dead()) << at;
        }
        EXPECT_EQ(ReadFile(kWorkFile), output) << at << ": the output is kept whole";
        if (host_writes) WriteFile(kExchangeFile, next_drawing);
        FaultFileSystem fs({});
        Shown next = RunCommand(fs, {});
        EXPECT_EQ(next.status, 0) << at << ": " << next.err;
        EXPECT_EQ(Folder(), (host_writes ? next_output : output) + "|-|-") << at;
      }
    }
  }
}

// A stopped copy whose undoing fails in turn at each step: the run says
// which file, the journal stays wherever the drawing is not back yet, and
// the run after, with nothing failing, ends the work.
TEST(RunFaultsTest, UndoingThatFailsIsTakenUpByTheNextRun) {
  const std::string output = OutputOf(kCommentAndEllipse);
  struct Case {
    const char* name;
    Fault fault;
    const char* err;
    Cause cause;
    bool drawing_back;  // the drawing is written back, the journal gone
  } cases[] = {
      {"the journal does not open",
       {Op::kOpenToRead, kJournalFile},
       "Cannot read file: JWC_TEMP.JNL \n",
       Cause::kRecoveryUnreadable,
       false},
      {"the exchange file does not read",
       {Op::kRead, kExchangeFile, 1, kStepRecover},
       "Cannot read file: JWC_TEMP.TXT \n",
       Cause::kRecoveryUnreadable,
       false},
      {"the drawing does not write back",
       {Op::kWrite, kExchangeFile, 1, kStepRecover},
       "Cannot write file: JWC_TEMP.TXT \n",
       Cause::kRecoveryNotWritten,
       false},
      {"the drawing does not reach the disk",
       {Op::kSync, kExchangeFile, 1, kStepRecover},
       "Cannot write file: JWC_TEMP.TXT \n",
       Cause::kRecoveryNotWritten,
       false},
      {"the journal is not removed",
       {Op::kRemove, kJournalFile},
       "Cannot write file: JWC_TEMP.JNL \n",
       Cause::kJournalStays,
       true},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    WriteFile(kExchangeFile, kCommentAndEllipse);
    {
      FaultFileSystem dying(
          {{Op::kReplaceInOneStep, kWorkFile}, {Op::kDieAfterWrite, kExchangeFile, 3}});
      RunCommand(dying, {});
    }
    const std::string stopped = ReadFile(kExchangeFile);
    ASSERT_NE(stopped, kCommentAndEllipse) << c.name;
    FaultFileSystem failing({c.fault});
    Shown shown = RunCommand(failing, {});
    EXPECT_EQ(shown.status, -1) << c.name;
    const Report report = SplitReport(shown.err);
    EXPECT_EQ(report.message, c.err) << c.name;
    EXPECT_TRUE(IsReasonOf(report.reason, c.cause)) << c.name << ": " << report.reason;
    EXPECT_NE(ReadFile(kJournalFile), kNone) << c.name << ": the journal stays";
    if (c.drawing_back) {
      EXPECT_EQ(ReadFile(kExchangeFile), kCommentAndEllipse) << c.name;
    } else if (c.fault.op != Op::kWrite && c.fault.op != Op::kSync) {
      EXPECT_EQ(ReadFile(kExchangeFile), stopped) << c.name << ": nothing is touched";
    }
    FaultFileSystem fs({});
    EXPECT_EQ(RunCommand(fs, {}).status, 0) << c.name;
    EXPECT_EQ(Folder(), output + "|-|-") << c.name;
  }
}

// What stands at the journal's name and is not the command's own journal,
// whole, is never acted on as one: a journal cut short is removed, the
// exchange file as it was; anything else stays as it is.
TEST(RunFaultsTest, WhatIsNotAWholeJournalOfItsOwn) {
  const std::string output = OutputOf(kCommentAndEllipse);
  JournalHeader header;
  header.input_size = 4;
  header.input_hash = Sha256Of("abcd");
  header.output_size = 4;
  header.output_hash = Sha256Of("efgh");
  const std::string whole = JournalHeaderText(header) + "abcd";
  for (size_t cut = 0; cut < whole.size(); cut++) {
    ScratchFolder scratch;
    WriteFile(kExchangeFile, kCommentAndEllipse);
    WriteFile(kJournalFile, whole.substr(0, cut));
    FaultFileSystem fs({});
    EXPECT_EQ(RunCommand(fs, {}).status, 0) << cut;
    EXPECT_EQ(Folder(), output + "|-|-") << cut;
  }
  {
    // A second name of another file: kept, as it is.
    ScratchFolder scratch;
    WriteFile(kExchangeFile, kCommentAndEllipse);
    WriteFile("outside", whole);
    ASSERT_TRUE(MakeHardLink("outside", kJournalFile));
    FaultFileSystem fs({});
    EXPECT_EQ(RunCommand(fs, {}).status, 0);
    EXPECT_EQ(Folder(), output + "|-|" + whole);
    EXPECT_EQ(ReadFile("outside"), whole);
  }
}

// A fault named by its step strikes there, however many reads the steps
// before it took: the count of a long file reads it in several pieces.
TEST(RunFaultsTest, FaultsNamedByStepStrikeWithinIt) {
  std::string long_input = kCommentAndEllipse;
  while (long_input.size() < 3 * kReadBufferSize)
    long_input += "# a comment line of the drawing\r\n";
  struct Case {
    const char* name;
    Fault fault;
    int status;
  } cases[] = {
      {"the count's first read", {Op::kRead, kExchangeFile, 1, kStepCount}, -1},
      {"the count's third read", {Op::kRead, kExchangeFile, 3, kStepCount}, -1},
      {"the scan's first read", {Op::kRead, kExchangeFile, 1, kStepScan}, 1},
      {"the scan's last read", {Op::kRead, kExchangeFile, 4, kStepScan}, 1},
      {"the scan's first write", {Op::kWrite, kWorkFile, 1, kStepScan}, 1},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    WriteFile(kExchangeFile, long_input);
    FaultFileSystem fs({c.fault});
    Shown shown = RunCommand(fs, {});
    EXPECT_EQ(shown.status, c.status) << c.name;
    EXPECT_NE(shown.err, "") << c.name;
    EXPECT_EQ(ReadFile(kExchangeFile), long_input) << c.name;
  }
}

}  // namespace

}  // namespace ellfoci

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
#include "driver/run.h"
#include "driver/steps.h"
#include "support/exchange_replace_support.h"
#include "support/fault_file_system.h"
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
  const char* err;
  std::string exchange_after, work_after;
  std::vector<const char*> args = {};
  bool marked = false;  // the work file waits, marked, to be put in place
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
  const Fault refused_rename = {Op::kReplaceInOneStep, kWorkFile};
  // Faults in a step count within it: the scan reads the same open file
  // again from its start, after the count. The count writes nothing; the
  // copy in place writes the output line by line.
  const FaultCase cases[] = {
      {"nothing fails", {}, 0, "", kOut, kNone},
      // The guard.
      {"another run holds the guard", {{Op::kGuardHeld, ""}}, -1, no_open_wrk, kIn, kNone},
      {"no guard for the folder", {{Op::kGuardUnavailable, ""}}, -1, no_open_wrk, kIn, kNone},
      // The count.
      {"count: exchange file does not open",
       {{Op::kOpenToRead, kExchangeFile}},
       -1,
       no_open_txt,
       kIn,
       kNone},
      {"work file cannot be made", {{Op::kCreateFresh, kWorkFile}}, -1, no_open_wrk, kIn, kNone},
      {"count: read error", {{Op::kRead, kExchangeFile}}, -1, no_read_txt, kIn, ""},
      {"count: the file cannot go back to its start",
       {{Op::kRewind, kExchangeFile}},
       -1,
       no_read_txt,
       kIn,
       ""},
      // The scan.
      {"scan: read error", {{Op::kRead, kExchangeFile, 1, kStepScan}}, 1, no_read_txt, kIn, kAny},
      {"scan: write error", {{Op::kWrite, kWorkFile}}, 1, no_write_wrk, kIn, ""},
      {"scan: half a write", {{Op::kShortWrite, kWorkFile}}, 1, no_write_wrk, kIn, "# "},
      {"scan: flush fails", {{Op::kFlush, kWorkFile}}, 1, no_write_wrk, kIn, kAny},
      {"scan: exchange file's close fails",
       {{Op::kClose, kExchangeFile}},
       1,
       no_read_txt,
       kIn,
       kAny},
      // The copy-back.
      {"work file not kept on the disk", {{Op::kSync, kWorkFile}}, -1, no_write_wrk, kIn, kOut},
      {"work file's close fails", {{Op::kClose, kWorkFile}}, 1, no_write_wrk, kIn, kOut},
      {"exchange file may not be written",
       {{Op::kMayWrite, kExchangeFile}},
       -1,
       no_open_txt,
       kIn,
       kOut},
      {"rename refused: the copy in place", {refused_rename}, 0, "", kOut, kNone},
      {"copy in place: work file does not open",
       {refused_rename, {Op::kOpenToRead, kWorkFile}},
       -1,
       no_open_wrk,
       kIn,
       kOut},
      {"copy in place: read error",
       {refused_rename, {Op::kRead, kWorkFile}},
       -1,
       no_read_wrk,
       kIn,
       kOut},
      {"copy in place: work file cannot be marked",
       {refused_rename, {Op::kMark, kWorkFile}},
       -1,
       no_write_wrk,
       kIn,
       kOut},
      {"copy in place: exchange file does not open",
       {refused_rename, {Op::kOpenToOverwrite, kExchangeFile}},
       -1,
       no_open_txt,
       kIn,
       kOut},
      {"copy in place: no room",
       {refused_rename, {Op::kNoRoom, kExchangeFile}},
       -1,
       no_write_txt,
       kIn,
       kOut},
      // A failed write, flush, cut or sync puts the drawing back.
      {"copy in place: write error",
       {refused_rename, {Op::kWrite, kExchangeFile}},
       -1,
       no_write_txt,
       kIn,
       kOut},
      {"copy in place: the third write fails",
       {refused_rename, {Op::kWrite, kExchangeFile, 3, kStepCopyInPlace}},
       -1,
       no_write_txt,
       kIn,
       kOut},
      {"copy in place: half a write",
       {refused_rename, {Op::kShortWrite, kExchangeFile}},
       -1,
       no_write_txt,
       kIn,
       kOut},
      {"copy in place: flush fails",
       {refused_rename, {Op::kFlush, kExchangeFile}},
       -1,
       no_write_txt,
       kIn,
       kOut},
      {"copy in place: the end cannot be set",
       {refused_rename, {Op::kCut, kExchangeFile}},
       -1,
       no_write_txt,
       kIn,
       kOut},
      {"copy in place: not kept on the disk",
       {refused_rename, {Op::kSync, kExchangeFile}},
       -1,
       no_write_txt,
       kIn,
       kOut},
      {"copy in place: a write fails, and so does the way back",
       {refused_rename,
        {Op::kWrite, kExchangeFile, 3, kStepCopyInPlace},
        {Op::kOpenToOverwrite, kExchangeFile, 1, kStepPutBack}},
       -1,
       no_write_txt,
       kAny,
       kOut,
       {},
       true},
      {"copy in place: exchange file's close fails",
       {refused_rename, {Op::kClose, kExchangeFile, 1, kStepCopyInPlace}},
       -1,
       no_write_txt,
       kOut,
       kOut,
       {},
       true},
      {"copy in place: work file not removed",
       {refused_rename, {Op::kRemove, kWorkFile}},
       0,
       "",
       kOut,
       kOut},
      // Levels that keep the work file.
      {"level 1: work file's close fails",
       {{Op::kClose, kWorkFile}},
       1,
       no_write_wrk,
       kIn,
       kAny,
       {"-t1"}},
      {"level 2: no copy-back to fail",
       {refused_rename, {Op::kSync, kWorkFile}, {Op::kMayWrite, kExchangeFile}},
       0,
       "",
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
    EXPECT_EQ(shown.err, c.err) << c.name;
    Expect(c.name, ReadFile(kExchangeFile), c.exchange_after, output);
    Expect(c.name + std::string(": work file"), ReadFile(kWorkFile), c.work_after, output);
    EXPECT_EQ(Marked(kWorkFile), c.marked) << c.name;
    SetReadOnly(kWorkFile, false);  // Windows keeps a read-only file from going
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
      {"written", {}, ""},
      {"write error", {{Op::kWrite, kWorkFile}}, "Cannot write file: JWC_TEMP.$$$ \n"},
      {"close fails", {{Op::kClose, kWorkFile}}, "Cannot write file: JWC_TEMP.$$$ \n"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    WriteFile(kExchangeFile, over_limit);
    FaultFileSystem fs(c.faults);
    Shown shown = RunCommand(fs, {});
    EXPECT_EQ(shown.status, 1) << c.name;
    EXPECT_EQ(shown.err, c.err) << c.name;
    EXPECT_EQ(ReadFile(kExchangeFile), over_limit) << c.name;
  }
}

// The files a run may leave, and whether the work file is marked.
std::string Folder() {
  return ReadFile(kExchangeFile) + "|" + ReadFile(kWorkFile) + "|" +
         (Marked(kWorkFile) ? "marked" : "unmarked");
}

// The process dies after each write of the copy in place in turn. The
// drawing or the whole output survives every death, and no later run
// throws the output away or reads a half-written exchange file as a
// drawing: it refuses, touching nothing, until the user has put the output
// in place.
TEST(RunFaultsTest, DeathDuringTheCopyInPlaceLosesNothing) {
  const std::string output = OutputOf(kCommentAndEllipse);
  const std::string output_again = OutputOf(output);
  const size_t writes = (size_t)std::count(output.begin(), output.end(), '\n');
  ASSERT_GT(writes, 10u) << "the copy in place writes line by line";
  for (size_t n = 1; n <= writes + 1; n++) {
    ScratchFolder scratch;
    WriteFile(kExchangeFile, kCommentAndEllipse);
    {
      FaultFileSystem dying(
          {{Op::kReplaceInOneStep, kWorkFile}, {Op::kDieAfterWrite, kExchangeFile, (int)n}});
      RunCommand(dying, {});
      EXPECT_EQ(dying.dead(), n <= writes) << n << ": there are as many writes as lines";
    }
    if (n > writes) {
      EXPECT_EQ(Folder(), output + "|-|unmarked") << "no death: the run ended well";
      continue;
    }
    EXPECT_EQ(ReadFile(kWorkFile), output) << n << ": the output is kept whole";
    EXPECT_TRUE(Marked(kWorkFile)) << n;
    FaultFileSystem fs({});
    if (n == writes) {
      // The copy had got through: the next run finds the output in place
      // and goes on from it.
      EXPECT_EQ(RunCommand(fs, {}).status, 0) << n;
      EXPECT_EQ(Folder(), output_again + "|-|unmarked") << n;
      continue;
    }
    const std::string left = Folder();
    for (const char* args : {"", "-t1"}) {
      Shown again = RunCommand(fs, {args});
      EXPECT_EQ(again.status, -1) << n << " " << args;
      EXPECT_EQ(again.err, "Cannot open file: JWC_TEMP.$$$ \n") << n << " " << args;
      EXPECT_EQ(Folder(), left) << n << " " << args << ": nothing is touched";
    }
    // What the user does: the output copied over the exchange file, the
    // mark cleared. The run after goes on from the output.
    WriteFile(kExchangeFile, ReadFile(kWorkFile));
    SetReadOnly(kWorkFile, false);
    EXPECT_EQ(RunCommand(fs, {}).status, 0) << n;
    EXPECT_EQ(Folder(), output_again + "|-|unmarked") << n;
  }
}

// A marked work file found at the start of a run: settled only where the
// exchange file already holds it.
TEST(RunFaultsTest, WaitingOutputIsSettledOnlyWhereItIsInPlace) {
  const std::string output = OutputOf(kCommentAndEllipse);
  const std::string output_again = OutputOf(output);
  struct Case {
    const char* name;
    const char* exchange;  // kOut, kIn, or kNone: no exchange file
    std::vector<Fault> faults;
    int status;
  } cases[] = {
      {"the exchange file is the output", kOut, {}, 0},
      {"the exchange file is something else", kIn, {}, -1},
      {"no exchange file", kNone, {}, -1},
      {"the output does not read", kOut, {{Op::kRead, kWorkFile}}, -1},
      {"the exchange file does not read", kOut, {{Op::kRead, kExchangeFile}}, -1},
      {"the mark cannot be cleared", kOut, {{Op::kUnmark, kWorkFile}}, -1},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    if (c.exchange == kOut) WriteFile(kExchangeFile, output);
    if (c.exchange == kIn) WriteFile(kExchangeFile, kCommentAndEllipse);
    WriteFile(kWorkFile, output);
    ASSERT_TRUE(SystemFileSystem()->SetOutputMark(kWorkFile, true, nullptr));
    const std::string before = Folder();
    FaultFileSystem fs(c.faults);
    Shown shown = RunCommand(fs, {});
    EXPECT_EQ(shown.status, c.status) << c.name;
    if (c.status == 0) {
      EXPECT_EQ(Folder(), output_again + "|-|unmarked") << c.name;
    } else {
      EXPECT_EQ(shown.err, "Cannot open file: JWC_TEMP.$$$ \n") << c.name;
      EXPECT_EQ(Folder(), before) << c.name << ": nothing is touched";
      SetReadOnly(kWorkFile, false);
    }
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

// Every step of a run made to fail in turn, through a file system that
// fails on purpose: each failure gives its status and message, leaves the
// exchange file as the host wrote it or as the whole output, and wherever
// the copy-back did not finish keeps the output in the work file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/exchange_names.h"
#include "driver/run.h"
#include "support/fault_file_system.h"
#include "support/run_in_memory.h"
#include "support/scratch_folder.h"

namespace {

const char kInput[] = "# c\r\nci 100 50 50 0 0 0.6 0\r\n";

// What a file holds after the run, besides literal bytes.
const char kIn[] = "<the input>";
const char kOut[] = "<the whole output>";
const char kAny[] = "<some bytes>";
const char kNone[] = "-";

// The output of a run that nothing disturbs.
std::string WholeOutput() {
  ScratchFolder scratch;
  WriteFile(kExchangeFile, kInput);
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
};

void Expect(const std::string& name, const std::string& got, const std::string& expected,
            const std::string& output) {
  if (expected == kAny) {
    EXPECT_NE(got, kNone) << name;
  } else {
    EXPECT_EQ(got, expected == kIn ? kInput : expected == kOut ? output : expected) << name;
  }
}

const char kTxt[] = "JWC_TEMP.TXT";
const char kWrk[] = "JWC_TEMP.$$$";

TEST(RunFaultsTest, EveryStepFailsSafely) {
  const std::string output = WholeOutput();
  ASSERT_NE(output.find("L1 + L2"), std::string::npos) << output;
  const char* no_open_txt = "Cannot open file: JWC_TEMP.TXT \n";
  const char* no_open_wrk = "Cannot open file: JWC_TEMP.$$$ \n";
  const char* no_read_txt = "Cannot read file: JWC_TEMP.TXT \n";
  const char* no_read_wrk = "Cannot read file: JWC_TEMP.$$$ \n";
  const char* no_write_txt = "Cannot write file: JWC_TEMP.TXT \n";
  const char* no_write_wrk = "Cannot write file: JWC_TEMP.$$$ \n";
  const Fault refused_rename = {Op::kReplaceInOneStep, kWrk};
  // The count reads the input and the end after it: the scan's first read
  // is the third. The count writes nothing.
  const FaultCase cases[] = {
      {"nothing fails", {}, 0, "", kOut, kNone},
      // The guard.
      {"another run holds the guard", {{Op::kGuardHeld, ""}}, -1, no_open_wrk, kIn, kNone},
      {"no guard for the folder", {{Op::kGuardUnavailable, ""}}, -1, no_open_wrk, kIn, kNone},
      // The count.
      {"count: exchange file does not open",
       {{Op::kOpenToRead, kTxt}},
       -1,
       no_open_txt,
       kIn,
       kNone},
      {"work file cannot be made", {{Op::kCreateFresh, kWrk}}, -1, no_open_wrk, kIn, kNone},
      {"count: read error", {{Op::kRead, kTxt}}, -1, no_read_txt, kIn, ""},
      {"count: exchange file's close fails", {{Op::kClose, kTxt}}, -1, no_read_txt, kIn, ""},
      // The scan.
      {"exchange file does not open again", {{Op::kOpenToRead, kTxt, 2}}, 1, no_open_txt, kIn, ""},
      {"scan: read error", {{Op::kRead, kTxt, 3}}, 1, no_read_txt, kIn, kAny},
      {"scan: write error", {{Op::kWrite, kWrk}}, 1, no_write_wrk, kIn, ""},
      {"scan: half a write", {{Op::kShortWrite, kWrk}}, 1, no_write_wrk, kIn, "# "},
      {"scan: flush fails", {{Op::kFlush, kWrk}}, 1, no_write_wrk, kIn, kAny},
      {"scan: exchange file's close fails", {{Op::kClose, kTxt, 2}}, 1, no_read_txt, kIn, kAny},
      // The copy-back.
      {"work file not kept on the disk", {{Op::kSync, kWrk}}, -1, no_write_wrk, kIn, kOut},
      {"work file's close fails", {{Op::kClose, kWrk}}, 1, no_write_wrk, kIn, kOut},
      {"exchange file may not be written", {{Op::kMayWrite, kTxt}}, -1, no_open_txt, kIn, kOut},
      {"rename refused: the copy in place", {refused_rename}, 0, "", kOut, kNone},
      {"copy in place: work file does not open",
       {refused_rename, {Op::kOpenToRead, kWrk}},
       -1,
       no_open_wrk,
       kIn,
       kOut},
      {"copy in place: exchange file does not open",
       {refused_rename, {Op::kOpenToOverwrite, kTxt}},
       -1,
       no_open_txt,
       kIn,
       kOut},
      {"copy in place: write error",
       {refused_rename, {Op::kWrite, kTxt}},
       -1,
       no_write_txt,
       kIn,
       kOut},
      {"copy in place: no room",
       {refused_rename, {Op::kNoRoom, kTxt}},
       -1,
       no_write_txt,
       kIn,
       kOut},
      {"copy in place: half a write",
       {refused_rename, {Op::kShortWrite, kTxt}},
       -1,
       no_write_txt,
       kIn,  // "# " written over the input's own "# "
       kOut},
      {"copy in place: not kept on the disk",
       {refused_rename, {Op::kSync, kTxt}},
       -1,
       no_write_txt,
       kOut,
       kOut},
      {"copy in place: exchange file's close fails",
       {refused_rename, {Op::kClose, kTxt, 3}},
       -1,
       no_write_txt,
       kOut,
       kOut},
      {"copy in place: read error", {refused_rename, {Op::kRead, kWrk}}, -1, no_read_wrk, "", kOut},
      {"copy in place: work file not removed",
       {refused_rename, {Op::kRemove, kWrk}},
       0,
       "",
       kOut,
       kOut},
      // Levels that keep the work file.
      {"level 1: work file's close fails",
       {{Op::kClose, kWrk}},
       1,
       no_write_wrk,
       kIn,
       kAny,
       {"-t1"}},
      {"level 2: no copy-back to fail",
       {refused_rename, {Op::kSync, kWrk}, {Op::kMayWrite, kTxt}},
       0,
       "",
       kIn,
       kAny,
       {"-t2"}},
  };
  for (const FaultCase& c : cases) {
    ScratchFolder scratch;
    WriteFile(kExchangeFile, kInput);
    FaultFileSystem fs(c.faults);
    Shown shown = RunCommand(fs, c.args);
    EXPECT_EQ(shown.status, c.status) << c.name;
    EXPECT_EQ(shown.err, c.err) << c.name;
    Expect(c.name, ReadFile(kExchangeFile), c.exchange_after, output);
    Expect(c.name + std::string(": work file"), ReadFile(kWorkFile), c.work_after, output);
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
      {"write error", {{Op::kWrite, kWrk}}, "Cannot write file: JWC_TEMP.$$$ \n"},
      {"close fails", {{Op::kClose, kWrk}}, "Cannot write file: JWC_TEMP.$$$ \n"},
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

}  // namespace

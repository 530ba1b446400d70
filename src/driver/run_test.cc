#include "driver/run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/exchange_names.h"
#include "exchange/text_stream.h"
#include "support/expected_lines.h"
#include "support/reason_lines.h"
#include "support/run_in_memory.h"
#include "support/sample_drawings.h"
#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using RunTest = ScratchTest;

const std::string kRestoreInFile = WithCrLf(kRestoreOfNothing);

// Runs the command in the current folder with args, on the system's files.
Shown RunIn(const std::vector<const char*>& args) {
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  return RunCommand(*fs, args);
}

struct RunCase {
  const char* name;
  std::string exchange;  // "-": no exchange file
  std::vector<const char*> args;
  int status;
  std::string out, err;                    // err: the message, as it always was
  std::string exchange_after, work_after;  // "-": no such file
  Cause cause = Cause::kSystem;            // what the reason line after the message tells
};

TEST_F(RunTest, StatusMessageAndFiles) {
  std::string over_limit;
  for (int i = 0; i <= 50000; i++) over_limit += "#\r\n";
  const RunCase cases[] = {
      {"no exchange file",
       "-",
       {},
       -1,
       "",
       "Cannot open file: JWC_TEMP.TXT \n",
       "-",
       "-",
       Cause::kNoExchangeFile},
      {"level 0 replaces the exchange file",
       "# c\r\n",
       {},
       0,
       "",
       "",
       "# c\r\n" + kRestoreInFile,
       "-"},
      {"-t4 is level 0", "# c\r\n", {"-t4"}, 0, "", "", "# c\r\n" + kRestoreInFile, "-"},
      {"-t0 is level 0", "# c\r\n", {"-t2", "-t0"}, 0, "", "", "# c\r\n" + kRestoreInFile, "-"},
      {"-t9 is level 0", "# c\r\n", {"-t9"}, 0, "", "", "# c\r\n" + kRestoreInFile, "-"},
      {"level 2 reports and keeps the work file",
       "hq\r\n",
       {"-t2"},
       0,
       std::string("#### debug #### \n") + kEndBanner + "# jd_xmax= 1 stepcnt= 1 \n",
       "",
       "hq\r\n",
       kRestoreInFile},
      {"level 1 keeps the work file",
       "# c\r\n",
       {"-t1"},
       0,
       "",
       "",
       "# c\r\n",
       WithCrLf(std::string("# c\n") + kEndBanner +
                "#    jd_xmax= 1 stepcnt= 0 KYlengTotal= 0.00000000\n" + kRestoreOfNothing)},
      {"over the limit: the notice, and a message of its own",
       over_limit,
       {},
       1,
       "",
       "Too many lines: JWC_TEMP.TXT \n",
       over_limit,
       WithCrLf(kOverLimitNotice),
       Cause::kTooManyLines},
      {"level 3 echoes the options and traces the lines",
       "hq\r\n",
       {"-t3", "-x"},
       0,
       "# --- command line option ---------------\n"
       "# --- wLC1=(3)/(1--9)  wLC2=(1)/(1--9)  wCN=(2)/(0--9)\n"
       "# --- command line option ---------------\n"
       "# --- wLC1=(3)/(1--9)  wLC2=(1)/(1--9)  wCN=(2)/(0--9)\n"
       "## ---- JW_BRINDOL()  jwc_temp.txt processing --------\n"
       "##  jd_x=0/1 : jd_x/jd_xmax  jd_limit=50000\n"
       "##  buf=(hq\n)\n",
       "\n illegal Option.\n",
       "hq\r\n",
       kRestoreInFile},
  };
  for (const RunCase& c : cases) {
    ScratchFolder folder;
    if (c.exchange != "-") WriteFile(kExchangeFile, c.exchange);
    Shown shown = RunIn(c.args);
    if (c.err.compare(0, 6, "Cannot") == 0 || c.err.compare(0, 3, "Too") == 0) {
      const Report report = SplitReport(shown.err);
      EXPECT_EQ(report.message, c.err) << c.name;
      EXPECT_TRUE(IsReasonOf(report.reason, c.cause)) << c.name << ": " << report.reason;
      EXPECT_EQ(report.rest, "") << c.name;
    } else {
      EXPECT_EQ(shown.err, c.err) << c.name << ": no failure, no reason";
    }
    EXPECT_EQ(shown.out, c.out) << c.name;
    EXPECT_EQ(shown.status, c.status) << c.name;
    EXPECT_EQ(ReadFile(kExchangeFile), c.exchange_after) << c.name;
    EXPECT_EQ(ReadFile(kWorkFile), c.work_after) << c.name;
  }
}

TEST_F(RunTest, AnEllipseIsAnnotatedInTheExchangeFile) {
  WriteFile(kExchangeFile, kEllipseRecord);
  ASSERT_EQ(RunIn({}).status, 0);
  std::string out = ReadFile(kExchangeFile);
  EXPECT_EQ(out.substr(0, 12), "lc3 \r\npn3 \r\n");
  EXPECT_NE(out.find("\"  L1 + L2 = 100.00 \r\n" + kRestoreInFile), std::string::npos) << out;
}

// Only the command's own leftover at the work file's name is its to
// remove; a file with a second name, or the exchange file under another
// name, is refused with everything left as it was.
TEST_F(RunTest, WhatStandsAtTheWorkFilesName) {
  struct Case {
    const char* name;
    void (*make)();
    int status;
    std::string err;
    std::string other_after;  // "other": the file the work file's name may lead to
    std::string reason;       // what the reason line says stands there
  } cases[] = {
      {"the command's own leftover", [] { WriteFile(kWorkFile, "an old output\r\n"); }, 0, "", "-",
       ""},
      {"a second name of another file",
       [] {
         WriteFile("other", "another program's\r\n");
         MakeHardLink("other", kWorkFile);
       },
       -1, "Cannot open file: JWC_TEMP.$$$ \n", "another program's\r\n",
       "JWC_TEMP.$$$ here is a second name of another file (a hard link), not a file this "
       "command made. Move it out of this folder, then run the command again.\n"},
      {"a second name of the exchange file", [] { MakeHardLink(kExchangeFile, kWorkFile); }, -1,
       "Cannot open file: JWC_TEMP.$$$ \n", "-",
       "JWC_TEMP.$$$ here is a second name of another file (a hard link), not a file this "
       "command made. Move it out of this folder, then run the command again.\n"},
      {"a folder", [] { MakeFolder(kWorkFile); }, -1, "Cannot open file: JWC_TEMP.$$$ \n", "-",
       "JWC_TEMP.$$$ here is a folder, not a file this command made. Move it out of this folder, "
       "then run the command again.\n"},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteFile(kExchangeFile, kEllipseRecord);
    c.make();
    const std::string work_before = ReadFile(kWorkFile);
    Shown shown = RunIn({});
    EXPECT_EQ(shown.status, c.status) << c.name;
    EXPECT_EQ(shown.err, c.err + c.reason) << c.name;
    EXPECT_EQ(ReadFile("other"), c.other_after) << c.name;
    if (c.status == 0) {
      EXPECT_NE(ReadFile(kExchangeFile).find("L1 + L2"), std::string::npos) << c.name;
      EXPECT_EQ(ReadFile(kWorkFile), "-") << c.name;
    } else {
      EXPECT_EQ(ReadFile(kExchangeFile), kEllipseRecord) << c.name;
      EXPECT_EQ(ReadFile(kWorkFile), work_before) << c.name << ": left as it was";
    }
  }
}

}  // namespace

}  // namespace ellfoci

#include "driver/run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include "annotate/run_state.h"
#include "driver/exchange_names.h"
#include "support/scratch_folder.h"

namespace {

const char kEllipse[] = "ci 100 50 50 0 0 0.6 0\r\n";
const char kRestoreOfNothing[] = "lg14\r\nly14\r\nlt20\r\nlc20\r\n";

struct RunCase {
  const char* name;
  std::string exchange;  // "-": no exchange file
  std::vector<const char*> args;
  int status;
  std::string out, err;
  std::string exchange_after, work_after;  // "-": no such file
};

TEST(RunTest, StatusMessageAndFiles) {
  std::string over_limit;
  for (int i = 0; i <= 50000; i++) over_limit += "#\r\n";
  const RunCase cases[] = {
      {"no exchange file", "-", {}, -1, "", "Cannot open file: JWC_TEMP.TXT \n", "-", "-"},
      {"level 0 replaces the exchange file", "# c\r\n", {}, 0, "", "",
       std::string("# c\r\n") + kRestoreOfNothing, "-"},
      {"-t4 is level 0", "# c\r\n", {"-t4"}, 0, "", "",
       std::string("# c\r\n") + kRestoreOfNothing, "-"},
      {"-t0 is level 0", "# c\r\n", {"-t2", "-t0"}, 0, "", "",
       std::string("# c\r\n") + kRestoreOfNothing, "-"},
      {"-t9 is level 0", "# c\r\n", {"-t9"}, 0, "", "",
       std::string("# c\r\n") + kRestoreOfNothing, "-"},
      {"level 2 reports and keeps the work file", "hq\r\n", {"-t2"}, 0,
       "#### debug #### \n"
       "# ------------------ main() Brindol1 end file closing ------------------ \n"
       "# jd_xmax= 1 stepcnt= 1 \n",
       "", "hq\r\n", kRestoreOfNothing},
      {"level 1 keeps the work file", "# c\r\n", {"-t1"}, 0, "", "", "# c\r\n",
       std::string("# c\r\n") +
           "# ------------------ main() Brindol1 end file closing ------------------ \r\n"
           "#    jd_xmax= 1 stepcnt= 0 KYlengTotal= 0.00000000\r\n" +
           kRestoreOfNothing},
      {"over the limit: the notice, silently", over_limit, {}, 1, "", "", over_limit,
       "he  \x97\x76\x91\x66\x90\x94\x83\x49\x81\x5B\x83\x6F\x81\x5B    MAX=50000\r\n"},
  };
  for (const RunCase& c : cases) {
    ScratchFolder scratch;
    if (c.exchange != "-") WriteFile(kExchangeFile, c.exchange);
    std::vector<char*> argv = {const_cast<char*>("ellfoci")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    RunState rs;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = RunCommand(rs, (int)argv.size(), argv.data());
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(ReadFile(kExchangeFile), c.exchange_after) << c.name;
    EXPECT_EQ(ReadFile(kWorkFile), c.work_after) << c.name;
  }
}

TEST(RunTest, AnEllipseIsAnnotatedInTheExchangeFile) {
  ScratchFolder scratch;
  WriteFile(kExchangeFile, kEllipse);
  RunState rs;
  char* argv[] = {const_cast<char*>("ellfoci")};
  ASSERT_EQ(RunCommand(rs, 1, argv), 0);
  std::string out = ReadFile(kExchangeFile);
  EXPECT_EQ(out.substr(0, 12), "lc3 \r\npn3 \r\n");
  EXPECT_NE(out.find("\"  L1 + L2 = 100.00 \r\n" + std::string(kRestoreOfNothing)),
            std::string::npos)
      << out;
}

#ifdef __linux__
// A work file that fills up during the scan, after the counting copy went
// through: a file size limit stands for a disk that is full by then.
TEST(RunTest, WorkFileThatCannotBeWrittenFailsTheRun) {
  ScratchFolder scratch;
  WriteFile(kExchangeFile, kEllipse);
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 100;  // the input fits; its fourteen records do not
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  RunState rs;
  char* argv[] = {const_cast<char*>("ellfoci")};
  testing::internal::CaptureStderr();
  int status = RunCommand(rs, 1, argv);
  std::string err = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "Cannot write file: JWC_TEMP.$$$ \n");
  EXPECT_EQ(ReadFile(kExchangeFile), kEllipse) << "the drawing is untouched";
  EXPECT_NE(ReadFile(kWorkFile), "-") << "the work file is kept";
}
#endif

}  // namespace

// What a run meets only on Linux: symbolic links, devices, the files of
// /proc, permissions, names that differ only in case, file size limits.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "driver/exchange_names.h"
#include "driver/file_copy.h"
#include "driver/run.h"
#include "exchange/file_streams.h"
#include "files/file_system.h"
#include "support/exchange_replace_support.h"
#include "support/expected_lines.h"
#include "support/fault_file_system.h"
#include "support/reason_lines.h"
#include "support/run_in_memory.h"
#include "support/sample_drawings.h"
#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using PosixFileSystemTest = ScratchTest;

TEST_F(PosixFileSystemTest, DevicesAndProcFiles) {
  FileError why;
  std::unique_ptr<WriteHandle> full = fs->OpenToOverwrite("/dev/full", 5, nullptr, &why);
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(why.no_room) << "a device has no room to reserve";
  EXPECT_TRUE(full->Write("lc3 \r\n", 6)) << "held by the handle's buffer";
  EXPECT_FALSE(full->Flush()) << "a full disk fails the hand-over";
  EXPECT_EQ(full->Why().code, ENOSPC) << full->Why().text;
  EXPECT_TRUE(full->Why().no_room);
  TextWriter out = FileWriter(fs->OpenToOverwrite("/dev/full", 5, nullptr, nullptr));
  WriteText(out, "lc3 \n", 5);
  EXPECT_FALSE(Close(out)) << "a full disk fails the close";
  // /proc/self/mem opens but cannot be read at offset 0.
  TextReader in;
  ASSERT_TRUE(OpenFile(*fs, "/proc/self/mem", in));
  char line[kChunkMax + 1];
  EXPECT_EQ(ReadChunk(in, line), 0u);
  EXPECT_FALSE(Close(in)) << "a read error fails the close";
  EXPECT_NE(Why(in).code, 0) << "and says why: " << Why(in).text;
  // A file that even root may not write.
  EXPECT_FALSE(fs->MayWrite("/proc/sys/kernel/ostype"));
  EXPECT_EQ(fs->Stat("/dev/null", Links::kFollow).kind, Kind::kOther);
}

TEST_F(PosixFileSystemTest, CopierFailuresOfTheSystem) {
  WriteFile("src", "1\r\n");
  WriteFile("dst", "old");
  ASSERT_EQ(symlink("src", "soft"), 0);
  EXPECT_EQ(Show(Tcopy(*fs, "src", "/dev/full", "", nullptr, kTestJournal)), "-1 write /dev/full");
  EXPECT_EQ(Show(Tcopy(*fs, "/proc/self/mem", "dst", "old", nullptr, kTestJournal)),
            "-1 read /proc/self/mem");
  EXPECT_EQ(ReadFile("dst"), "old") << "nothing is written before the copy is read whole";
  EXPECT_EQ(Show(Tcopy(*fs, "src", "soft", "1\r\n", nullptr, kTestJournal)), "-1 open soft")
      << "a link to the source is the source";
  EXPECT_EQ(ReadFile("src"), "1\r\n");
}

// A write past the file size limit in the copy in place fails like a full
// disk, and the drawing goes back.
TEST_F(PosixFileSystemTest, CopyInPlacePastTheSizeLimitPutsTheDrawingBack) {
  const std::string output = LongOutput();
  WriteFile("drawing", kReplaceInput);
  ASSERT_EQ(symlink("drawing", "exchange"), 0);
  TextWriter written;
  ASSERT_TRUE(OpenNewFile(*fs, "work", written));
  WriteText(written, output.data(), output.size());
  ASSERT_TRUE(Flush(written));
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 4096;  // the drawing fits; the output does not
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Outcome outcome =
      ReplaceExchangeFile(*fs, written, "work", "exchange", kReplaceInput, nullptr, kTestJournal);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(Show(outcome), "-1 write exchange");
  EXPECT_EQ(ReadFile("drawing"), kReplaceInput);
  EXPECT_EQ(ReadFile("work"), WithCrLf(output)) << "the output is kept";
  EXPECT_EQ(ReadFile(kTestJournal), "-") << "the drawing is back: nothing to undo";
}

TEST_F(PosixFileSystemTest, OutputKeepsTheExchangeFilesPermissions) {
  WriteFile("exchange", kReplaceInput);
  ASSERT_EQ(chmod("exchange", 0660), 0);
  EXPECT_EQ(WriteAndReplace(*fs, "# out\n", "work", "exchange"), "0 - -");
  struct stat st;
  ASSERT_EQ(stat("exchange", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
}

TEST_F(PosixFileSystemTest, ExchangeFileThatIsALinkToAReadOnlyFileIsRefused) {
  ASSERT_EQ(symlink("/proc/sys/kernel/ostype", "exchange"), 0);
  EXPECT_EQ(WriteAndReplace(*fs, "# out\n", "work", "exchange"), "-1 open exchange");
  EXPECT_EQ(ReadFile("work"), "# out\r\n") << "the output is kept";
}

// A link at the exchange file's name is the user's: the output is written
// through it.
TEST_F(PosixFileSystemTest, LinksAreWrittenThroughNotRenamed) {
  const std::string output = LongOutput();
  ScratchFolder folder;
  WriteFile("drawing", kReplaceInput);
  ASSERT_EQ(symlink("drawing", "exchange"), 0);
  EXPECT_EQ(WriteAndReplace(*fs, output, "work", "exchange"), "0 - -");
  struct stat st;
  ASSERT_EQ(lstat("exchange", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the exchange file is still a link";
  EXPECT_EQ(ReadFile("drawing"), WithCrLf(output));
  EXPECT_EQ(ReadFile("work"), "-");
}

TEST_F(PosixFileSystemTest, BothSpellingsOfTheExchangeFileKeepTheirContent) {
  WriteFile(kExchangeFile, "upper");
  WriteFile(kExchangeFileLower, "lower");
  NormaliseExchangeName(*fs);
  EXPECT_EQ(ReadFile(kExchangeFile), "upper");
  EXPECT_EQ(ReadFile(kExchangeFileLower), "lower");
  EXPECT_EQ(ReadFile(kTransient1), "-");
  EXPECT_EQ(ReadFile(kTransient2), "-");
}

// A work file that fills up during the scan, after the counting copy went
// through: a file size limit stands for a disk that is full by then.
TEST_F(PosixFileSystemTest, WorkFileThatFillsUpDuringTheScanFailsTheRun) {
  WriteFile(kExchangeFile, kEllipseRecord);
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 100;  // the input fits; its fourteen records do not
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Shown shown = RunCommand(*fs, {});
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.err,
            "Cannot write file: JWC_TEMP.$$$ \n"
            "The disk is full. Make some room, then run the command again.\n");
  EXPECT_EQ(ReadFile(kExchangeFile), kEllipseRecord) << "the drawing is untouched";
  EXPECT_NE(ReadFile(kWorkFile), "-") << "the work file is kept";
}

// What stands at the work file's name, or keeps the run from it, tells in
// the reason line after the one message: another run, a link, a folder, a
// pipe and a failure of the system each give their own line.
TEST_F(PosixFileSystemTest, FiveThingsAtTheWorkFilesNameGiveFiveReasons) {
  struct Case {
    const char* name;
    void (*plant)();
    std::vector<Fault> faults;
    Cause cause;
  } cases[] = {
      {"another run", [] {}, {{Op::kGuardHeld, ""}}, Cause::kAnotherRun},
      {"a link", [] { ASSERT_EQ(symlink("elsewhere", kWorkFile), 0); }, {}, Cause::kStranger},
      {"a folder", [] { ASSERT_EQ(mkdir(kWorkFile, 0755), 0); }, {}, Cause::kStranger},
      {"a pipe", [] { ASSERT_EQ(mkfifo(kWorkFile, 0644), 0); }, {}, Cause::kStranger},
      {"a failure of the system", [] {}, {{Op::kCreateFresh, kWorkFile}}, Cause::kSystem},
  };
  std::set<std::string> reasons;
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteFile(kExchangeFile, kEllipseRecord);
    c.plant();
    FaultFileSystem faulty(c.faults);
    Shown shown = RunCommand(faulty, {});
    EXPECT_EQ(shown.status, -1) << c.name;
    const Report report = SplitReport(shown.err);
    EXPECT_EQ(report.message, "Cannot open file: JWC_TEMP.$$$ \n") << c.name;
    EXPECT_TRUE(IsReasonOf(report.reason, c.cause)) << c.name << ": " << report.reason;
    EXPECT_TRUE(reasons.insert(report.reason).second) << c.name << ": " << report.reason;
    EXPECT_EQ(ReadFile(kExchangeFile), kEllipseRecord) << c.name;
  }
}

}  // namespace

}  // namespace ellfoci

#include "driver/file_copy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/journal.h"
#include "driver/steps.h"
#include "support/exchange_replace_support.h"
#include "support/fault_file_system.h"
#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using FileCopyTest = ScratchTest;

TEST_F(FileCopyTest, CountsChunksUpToTheLimit) {
  const std::string bytes = std::string("#\x82\xa0\0\n", 5) + std::string(300, 'x') + "\nend";
  struct Case {
    unsigned max_lines, counted;
  } cases[] = {{100, 4}, {4, 4}, {3, 3}, {1, 1}};
  for (const Case& c : cases) {
    TextReader in = MemoryReader(bytes.data(), bytes.size());
    // Lines: the comment, 254 + 46 characters of the long line, "end".
    EXPECT_EQ(CountLines(in, c.max_lines), c.counted) << c.max_lines;
  }
}

TEST_F(FileCopyTest, CopiesExactlyOverTheOldContent) {
  const std::string bytes =
      std::string("#\x82\xa0\0\r\n", 6) + std::string(300, 'x') + "\r\na\rb\r\nend\n";
  for (const std::string& old : {std::string("short"), std::string(5000, 'o')}) {
    ScratchFolder folder;
    WriteFile("src", bytes);
    WriteFile("dst", old);
    EXPECT_EQ(Show(Tcopy(*fs, "src", "dst", old, nullptr, kTestJournal)), "0 - -");
    EXPECT_EQ(ReadFile("dst"), bytes) << "over " << old.size() << " bytes";
    EXPECT_EQ(ReadFile("src"), "-") << "the copied file goes";
    EXPECT_EQ(ReadFile(kTestJournal), "-") << "and so does the journal";
  }
}

// Each step made to fail in turn: the target holds its old content or the
// whole copy, and the source is kept whole; the journal stays, whole, only
// where the target may hold neither (or the close after the copy failed).
TEST_F(FileCopyTest, FailuresNameTheFileWithMinusOne) {
  const char* copy = "1\r\n";
  const char* j = kTestJournal;
  struct Case {
    const char* from;
    const char* to;
    std::vector<Fault> faults;
    std::string outcome;
    const char* dst_after;
    bool journal_left;
  } cases[] = {
      {"missing", "dst", {}, "-1 open missing", "old", false},
      {".", "dst", {}, "-1 open .", "old", false},
      {"src", ".", {}, "-1 open .", "old", false},
      {"src", "none", {}, "-1 open none", "old", false},
      {"src", "dst", {{Op::kRead, "src"}}, "-1 read src", "old", false},
      {"src", "dst", {{Op::kClose, "src"}}, "-1 read src", "old", false},
      {"src", "dst", {{Op::kOpenToOverwrite, "dst"}}, "-1 open dst", "old", false},
      {"src", "dst", {{Op::kNoRoom, "dst"}}, "-1 write dst", "old", false},
      // The journal does not get to the disk: nothing is written over.
      {"src", "dst", {{Op::kCreateFresh, j}}, std::string("-1 open ") + j, "old", false},
      {"src", "dst", {{Op::kWrite, j}}, std::string("-1 write ") + j, "old", false},
      {"src", "dst", {{Op::kShortWrite, j}}, std::string("-1 write ") + j, "old", false},
      {"src", "dst", {{Op::kSync, j}}, std::string("-1 write ") + j, "old", false},
      {"src", "dst", {{Op::kClose, j}}, std::string("-1 write ") + j, "old", false},
      {"src", "dst", {{Op::kSyncFolder, ""}}, std::string("-1 write ") + j, "old", false},
      // Put back: the old content is written again, and the journal goes.
      {"src", "dst", {{Op::kWrite, "dst"}}, "-1 write dst", "old", false},
      {"src", "dst", {{Op::kShortWrite, "dst"}}, "-1 write dst", "old", false},
      {"src", "dst", {{Op::kFlush, "dst"}}, "-1 write dst", "old", false},
      {"src", "dst", {{Op::kCut, "dst"}}, "-1 write dst", "old", false},
      {"src", "dst", {{Op::kSync, "dst"}}, "-1 write dst", "old", false},
      // The put-back fails too: the journal stays.
      {"src",
       "dst",
       {{Op::kShortWrite, "dst"}, {Op::kWrite, "dst", 1, kStepPutBack}},
       "-1 write dst",
       "1ld",
       true},
      {"src",
       "dst",
       {{Op::kSync, "dst"}, {Op::kOpenToOverwrite, "dst", 1, kStepPutBack}},
       "-1 write dst",
       "1\r\n",
       true},
      // No room for the put-back either: still the copy's message.
      {"src",
       "dst",
       {{Op::kSync, "dst"}, {Op::kNoRoom, "dst", 1, kStepPutBack}},
       "-1 write dst",
       "1\r\n",
       true},
      // The copy is on the disk, but its close failed.
      {"src", "dst", {{Op::kClose, "dst"}}, "-1 write dst", "1\r\n", true},
      // The copy is on the disk, but the journal will not go.
      {"src", "dst", {{Op::kRemove, j}}, std::string("-1 write ") + j, "1\r\n", true},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteFile("src", copy);
    WriteFile("dst", "old");
    FaultFileSystem faulty(c.faults);
    const std::string name = c.outcome + " " + std::to_string(c.faults.size());
    EXPECT_EQ(Show(Tcopy(faulty, c.from, c.to, "old", nullptr, j)), c.outcome) << name;
    EXPECT_EQ(ReadFile("src"), copy) << name;
    EXPECT_EQ(ReadFile("dst"), c.dst_after) << name;
    const std::string journal = ReadFile(j);
    EXPECT_EQ(journal != "-", c.journal_left) << name;
    if (c.journal_left) {
      // Whole: its header, then the old content.
      JournalHeader header;
      size_t length = 0;
      ASSERT_TRUE(ParseJournalHeader(journal, &header, &length)) << name;
      EXPECT_EQ(journal.substr(length), "old") << name;
      EXPECT_EQ(header.output_size, 3u) << name;
      EXPECT_TRUE(header.work == fs->Stat("src", Links::kAsThemselves).id) << name;
    }
  }
}

// The copy writes into the file that was read, and into no other that
// stands under its name by then.
TEST_F(FileCopyTest, OnlyTheFileThatWasReadIsWrittenOver) {
  WriteFile("src", "1\r\n");
  WriteFile("dst", "old");
  WriteFile("read", "old");
  const FileId read = fs->Stat("read", Links::kFollow).id;
  EXPECT_EQ(Show(Tcopy(*fs, "src", "dst", "old", &read, kTestJournal)), "-1 open dst");
  EXPECT_EQ(ReadFile("dst"), "old");
  EXPECT_EQ(ReadFile(kTestJournal), "-");
  const FileId dst = fs->Stat("dst", Links::kFollow).id;
  EXPECT_EQ(Show(Tcopy(*fs, "src", "dst", "old", &dst, kTestJournal)), "0 - -");
  EXPECT_EQ(ReadFile("dst"), "1\r\n");
}

TEST_F(FileCopyTest, TargetThatIsTheSourceIsRefusedUntouched) {
  const std::string bytes = "# keep me\r\nci 0 0 10 0 0 0.5 0\r\n";
  WriteFile("src", bytes);
  ASSERT_TRUE(MakeHardLink("src", "hard"));
  for (const char* to : {"src", "hard"}) {
    EXPECT_EQ(Show(Tcopy(*fs, "src", to, bytes, nullptr, kTestJournal)),
              std::string("-1 open ") + to);
    EXPECT_EQ(ReadFile("src"), bytes) << to;
    EXPECT_EQ(ReadFile(kTestJournal), "-") << to;
  }
}

}  // namespace

}  // namespace ellfoci

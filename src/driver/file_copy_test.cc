#include "driver/file_copy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
    EXPECT_EQ(Show(Tcopy(*fs, "src", "dst", old)), "0 - -");
    EXPECT_EQ(ReadFile("dst"), bytes) << "over " << old.size() << " bytes";
    EXPECT_EQ(ReadFile("src"), "-") << "the copied file goes";
  }
}

// Each step made to fail in turn: the target holds its old content or the
// whole copy, and the source is kept whole, marked only where the target
// holds neither.
TEST_F(FileCopyTest, FailuresNameTheFileWithMinusOne) {
  const char* copy = "1\r\n";
  struct Case {
    const char* from;
    const char* to;
    std::vector<Fault> faults;
    const char* outcome;
    const char* dst_after;
    bool marked;
  } cases[] = {
      {"missing", "dst", {}, "-1 open missing", "old", false},
      {".", "dst", {}, "-1 open .", "old", false},
      {"src", ".", {}, "-1 open .", "old", false},
      {"src", "none", {}, "-1 open none", "old", false},
      {"src", "dst", {{Op::kRead, "src"}}, "-1 read src", "old", false},
      {"src", "dst", {{Op::kClose, "src"}}, "-1 read src", "old", false},
      {"src", "dst", {{Op::kMark, "src"}}, "-1 write src", "old", false},
      {"src", "dst", {{Op::kMarkNotKept, "src"}}, "-1 write src", "old", false},
      {"src", "dst", {{Op::kOpenToOverwrite, "dst"}}, "-1 open dst", "old", false},
      {"src", "dst", {{Op::kNoRoom, "dst"}}, "-1 write dst", "old", false},
      // Put back: the old content is written again.
      {"src", "dst", {{Op::kWrite, "dst"}}, "-1 write dst", "old", false},
      {"src", "dst", {{Op::kShortWrite, "dst"}}, "-1 write dst", "old", false},
      {"src", "dst", {{Op::kFlush, "dst"}}, "-1 write dst", "old", false},
      {"src", "dst", {{Op::kCut, "dst"}}, "-1 write dst", "old", false},
      {"src", "dst", {{Op::kSync, "dst"}}, "-1 write dst", "old", false},
      {"src", "dst", {{Op::kSync, "dst"}, {Op::kUnmark, "src"}}, "-1 write dst", "old", true},
      // The put-back fails too: the mark stays.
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
      // The copy is on the disk, but its close failed.
      {"src", "dst", {{Op::kClose, "dst"}}, "-1 write dst", "1\r\n", true},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteFile("src", copy);
    WriteFile("dst", "old");
    FaultFileSystem faulty(c.faults);
    EXPECT_EQ(Show(Tcopy(faulty, c.from, c.to, "old")), c.outcome) << c.from << " " << c.to;
    EXPECT_EQ(ReadFile("src"), copy) << c.outcome;
    EXPECT_EQ(ReadFile("dst"), c.dst_after) << c.outcome;
    EXPECT_EQ(Marked("src"), c.marked) << c.outcome;
    SetReadOnly("src", false);  // Windows keeps a read-only file from going
  }
}

TEST_F(FileCopyTest, TargetThatIsTheSourceIsRefusedUntouched) {
  const std::string bytes = "# keep me\r\nci 0 0 10 0 0 0.5 0\r\n";
  WriteFile("src", bytes);
  ASSERT_TRUE(MakeHardLink("src", "hard"));
  for (const char* to : {"src", "hard"}) {
    EXPECT_EQ(Show(Tcopy(*fs, "src", to, bytes)), std::string("-1 open ") + to);
    EXPECT_EQ(ReadFile("src"), bytes) << to;
    EXPECT_FALSE(Marked("src")) << to;
  }
}

}  // namespace

}  // namespace ellfoci

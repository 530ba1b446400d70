#include "driver/file_copy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/exchange_replace_support.h"
#include "support/fault_file_system.h"
#include "support/scratch_folder.h"

namespace {

TEST(FileCopyTest, CountsChunksUpToTheLimit) {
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

TEST(FileCopyTest, CopiesExactlyOverTheOldContent) {
  const std::string bytes =
      std::string("#\x82\xa0\0\r\n", 6) + std::string(300, 'x') + "\r\na\rb\r\nend";
  for (const std::string& old : {std::string("short"), std::string(5000, 'o')}) {
    ScratchFolder scratch;
    std::unique_ptr<FileSystem> fs = SystemFileSystem();
    WriteFile("src", bytes);
    WriteFile("dst", old);
    EXPECT_EQ(Show(Tcopy(*fs, "src", "dst")), "0 - -");
    EXPECT_EQ(ReadFile("dst"), bytes) << "over " << old.size() << " bytes";
    EXPECT_EQ(ReadFile("src"), bytes);
  }
}

TEST(FileCopyTest, FailuresNameTheFileWithMinusOne) {
  struct Case {
    const char* from;
    const char* to;
    std::vector<Fault> faults;
    const char* outcome;
    const char* dst_after;
  } cases[] = {
      {"missing", "dst", {}, "-1 open missing", "old"},
      {".", "dst", {}, "-1 open .", "old"},
      {"src", ".", {}, "-1 open .", "old"},
      {"src", "none", {}, "-1 open none", "old"},
      {"src", "dst", {{Op::kOpenToOverwrite, "dst"}}, "-1 open dst", "old"},
      {"src", "dst", {{Op::kNoRoom, "dst"}}, "-1 write dst", "old"},
      {"src", "dst", {{Op::kWrite, "dst"}}, "-1 write dst", "old"},
      {"src", "dst", {{Op::kSync, "dst"}}, "-1 write dst", "1\r\n"},
      {"src", "dst", {{Op::kClose, "dst"}}, "-1 write dst", "1\r\n"},
      {"src", "dst", {{Op::kRead, "src"}}, "-1 read src", ""},
      {"src", "dst", {{Op::kClose, "src"}}, "-1 read src", "1\r\n"},
      // Both fail: the write is told first.
      {"src", "dst", {{Op::kRead, "src", 2}, {Op::kWrite, "dst"}}, "-1 write dst", "old"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    WriteFile("src", "1\r\n");
    WriteFile("dst", "old");
    FaultFileSystem fs(c.faults);
    EXPECT_EQ(Show(Tcopy(fs, c.from, c.to)), c.outcome) << c.from << " " << c.to;
    EXPECT_EQ(ReadFile("src"), "1\r\n");
    EXPECT_EQ(ReadFile("dst"), c.dst_after) << c.outcome;
  }
}

TEST(FileCopyTest, TargetThatIsTheSourceIsRefusedUntouched) {
  ScratchFolder scratch;
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  const std::string bytes = "# keep me\r\nci 0 0 10 0 0 0.5 0\r\n";
  WriteFile("src", bytes);
  ASSERT_TRUE(MakeHardLink("src", "hard"));
  for (const char* to : {"src", "hard"}) {
    EXPECT_EQ(Show(Tcopy(*fs, "src", to)), std::string("-1 open ") + to);
    EXPECT_EQ(ReadFile("src"), bytes) << to;
  }
}

}  // namespace

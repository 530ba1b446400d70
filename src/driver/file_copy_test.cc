#include "driver/file_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fault_file_system.h"
#include "support/scratch_folder.h"

namespace {

// An outcome as text, so that a failing check shows all of it.
std::string Show(const Outcome& o) {
  return std::to_string(o.status) + " " + (o.verb ? o.verb : "-") + " " + (o.file ? o.file : "-");
}

TEST(FileCopyTest, CopiesExactlyAndCountsChunks) {
  ScratchFolder scratch;
  std::string bytes = std::string("#\x82\xa0\0\r\n", 6) + std::string(300, 'x') + "\r\nend";
  WriteFile("src", bytes);
  unsigned lines = 0;
  EXPECT_EQ(Show(Tcopy(*SystemFileSystem(), "src", "dst", kAllLines, &lines)), "0 - -");
  // Lines: the comment, 254 + 46 characters of the long line, "end".
  EXPECT_EQ(lines, 4u);
  EXPECT_EQ(ReadFile("dst"), bytes);
}

TEST(FileCopyTest, StopsAfterMaxLines) {
  ScratchFolder scratch;
  WriteFile("src", "1\r\n2\r\n3\r\n4\r\n");
  unsigned lines = 0;
  EXPECT_EQ(Show(Tcopy(*SystemFileSystem(), "src", "dst", 3, &lines)), "0 - -");
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(ReadFile("dst"), "1\r\n2\r\n3\r\n");
}

TEST(FileCopyTest, FailuresNameTheFileWithMinusOne) {
  ScratchFolder scratch;
  WriteFile("src", "1\r\n");
  struct Case {
    const char* from;
    const char* to;
    std::vector<Fault> faults;
    const char* outcome;
  } cases[] = {
      {"missing", "dst", {}, "-1 open missing"},
      {".", "dst", {}, "-1 open ."},
      {"src", ".", {}, "-1 open ."},
      {"src", "dst", {{Op::kOpenToWrite, "dst"}}, "-1 open dst"},
      {"src", "dst", {{Op::kWrite, "dst"}}, "-1 write dst"},
      {"src", "dst", {{Op::kClose, "dst"}}, "-1 write dst"},
      {"src", "dst", {{Op::kRead, "src"}}, "-1 read src"},
      {"src", "dst", {{Op::kClose, "src"}}, "-1 read src"},
      // Both fail: the write is told first.
      {"src", "dst", {{Op::kRead, "src", 2}, {Op::kWrite, "dst"}}, "-1 write dst"},
  };
  for (const Case& c : cases) {
    unsigned lines = 12345;
    FaultFileSystem fs(c.faults);
    EXPECT_EQ(Show(Tcopy(fs, c.from, c.to, kAllLines, &lines)), c.outcome) << c.from << " " << c.to;
    EXPECT_EQ(lines, 12345u) << "no count on failure: " << c.from << " " << c.to;
    EXPECT_EQ(ReadFile("src"), "1\r\n");
  }
}

TEST(FileCopyTest, TargetThatIsTheSourceIsRefusedUntouched) {
  ScratchFolder scratch;
  const std::string bytes = "# keep me\r\nci 0 0 10 0 0 0.5 0\r\n";
  WriteFile("src", bytes);
  ASSERT_TRUE(MakeHardLink("src", "hard"));
  for (const char* to : {"src", "hard"}) {
    EXPECT_EQ(Show(Tcopy(*SystemFileSystem(), "src", to, kAllLines, nullptr)),
              std::string("-1 open ") + to);
    EXPECT_EQ(ReadFile("src"), bytes) << to;
  }
}

}  // namespace

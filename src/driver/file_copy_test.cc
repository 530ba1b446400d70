#include "driver/file_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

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
  EXPECT_EQ(Show(Tcopy("src", "dst", kAllLines, &lines)), "0 - -");
  // Lines: the comment, 254 + 46 characters of the long line, "end".
  EXPECT_EQ(lines, 4u);
  EXPECT_EQ(ReadFile("dst"), bytes);
}

TEST(FileCopyTest, StopsAfterMaxLines) {
  ScratchFolder scratch;
  WriteFile("src", "1\r\n2\r\n3\r\n4\r\n");
  unsigned lines = 0;
  EXPECT_EQ(Show(Tcopy("src", "dst", 3, &lines)), "0 - -");
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(ReadFile("dst"), "1\r\n2\r\n3\r\n");
}

TEST(FileCopyTest, FailuresNameTheFileWithMinusOne) {
  ScratchFolder scratch;
  WriteFile("src", "1\r\n");
  struct Case {
    const char* from;
    const char* to;
    const char* outcome;
  } cases[] = {
      {"missing", "dst", "-1 open missing"},
      {".", "dst", "-1 open ."},
      {"src", ".", "-1 open ."},
#ifdef __linux__
      {"src", "/dev/full", "-1 write /dev/full"},
      {"/proc/self/mem", "dst", "-1 read /proc/self/mem"},
#endif
  };
  for (const Case& c : cases) {
    unsigned lines = 12345;
    EXPECT_EQ(Show(Tcopy(c.from, c.to, kAllLines, &lines)), c.outcome) << c.from << " " << c.to;
    EXPECT_EQ(lines, 12345u) << "no count on failure: " << c.from << " " << c.to;
    EXPECT_EQ(ReadFile("src"), "1\r\n");
  }
}

#ifndef _WIN32
TEST(FileCopyTest, TargetThatIsTheSourceIsRefusedUntouched) {
  ScratchFolder scratch;
  const std::string bytes = "# keep me\r\nci 0 0 10 0 0 0.5 0\r\n";
  WriteFile("src", bytes);
  ASSERT_EQ(link("src", "hard"), 0);
  ASSERT_EQ(symlink("src", "soft"), 0);
  for (const char* to : {"src", "hard", "soft"}) {
    EXPECT_EQ(Show(Tcopy("src", to, kAllLines, nullptr)), std::string("-1 open ") + to);
    EXPECT_EQ(ReadFile("src"), bytes) << to;
  }
}
#endif

}  // namespace

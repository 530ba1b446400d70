#include "driver/file_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// exit(-1) as the parent sees it.
#ifdef _WIN32
constexpr int kMinusOne = -1;
#else
constexpr int kMinusOne = 255;
#endif

void WriteFile(const char* name, const std::string& bytes) {
  FILE* f = fopen(name, "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

std::string ReadFile(const char* name) {
  std::string bytes;
  FILE* f = fopen(name, "rb");
  for (int c; f != nullptr && (c = getc(f)) != EOF;) bytes += (char)c;
  if (f != nullptr) fclose(f);
  return bytes;
}

// Scratch file names of the running test's own: tests may run at once.
std::string Scratch(const char* role) {
  return std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + role;
}

TEST(FileCopyTest, CopiesExactlyAndCountsChunks) {
  std::string src = Scratch(".src"), dst = Scratch(".dst");
  std::string bytes = std::string("#\x82\xa0\0\r\n", 6) + std::string(300, 'x') + "\r\nend";
  WriteFile(src.c_str(), bytes);
  // Lines: the comment, 254 + 46 characters of the long line, "end".
  EXPECT_EQ(Tcopy(src.c_str(), dst.c_str(), kAllLines), 4u);
  EXPECT_EQ(ReadFile(dst.c_str()), bytes);
  remove(src.c_str());
  remove(dst.c_str());
}

TEST(FileCopyTest, StopsAfterMaxLines) {
  std::string src = Scratch(".src"), dst = Scratch(".dst");
  WriteFile(src.c_str(), "1\r\n2\r\n3\r\n4\r\n");
  EXPECT_EQ(Tcopy(src.c_str(), dst.c_str(), 3), 3u);
  EXPECT_EQ(ReadFile(dst.c_str()), "1\r\n2\r\n3\r\n");
  remove(src.c_str());
  remove(dst.c_str());
}

TEST(FileCopyDeathTest, FailuresExitWithMinusOne) {
  std::string src = Scratch(".src"), dst = Scratch(".dst");
  WriteFile(src.c_str(), "1\r\n");
  EXPECT_EXIT(Tcopy("copy_missing.tmp", dst.c_str(), kAllLines), testing::ExitedWithCode(kMinusOne),
              "Cannot open file: copy_missing.tmp \n");
  EXPECT_EXIT(Tcopy(".", dst.c_str(), kAllLines), testing::ExitedWithCode(kMinusOne),
              "Cannot open file: \\. \n");
  EXPECT_EXIT(Tcopy(src.c_str(), ".", kAllLines), testing::ExitedWithCode(kMinusOne),
              "Cannot open file: \\. \n");
#ifdef __linux__
  EXPECT_EXIT(Tcopy(src.c_str(), "/dev/full", kAllLines), testing::ExitedWithCode(kMinusOne),
              "Cannot write file: /dev/full \n");
  EXPECT_EXIT(Tcopy("/proc/self/mem", dst.c_str(), kAllLines), testing::ExitedWithCode(kMinusOne),
              "Cannot read file: /proc/self/mem \n");
#endif
  remove(src.c_str());
  remove(dst.c_str());
}

#ifndef _WIN32
TEST(FileCopyDeathTest, TargetThatIsTheSourceIsRefusedUntouched) {
  std::string src = Scratch(".src"), hard = Scratch(".hard"), soft = Scratch(".soft");
  const std::string bytes = "# keep me\r\nci 0 0 10 0 0 0.5 0\r\n";
  WriteFile(src.c_str(), bytes);
  ASSERT_EQ(link(src.c_str(), hard.c_str()), 0);
  ASSERT_EQ(symlink(src.c_str(), soft.c_str()), 0);
  for (const std::string& to : {src, hard, soft}) {
    EXPECT_EXIT(Tcopy(src.c_str(), to.c_str(), kAllLines), testing::ExitedWithCode(kMinusOne),
                "Cannot open file: " + to + " \n")
        << to;
    EXPECT_EQ(ReadFile(src.c_str()), bytes) << to;
  }
  remove(soft.c_str());
  remove(hard.c_str());
  remove(src.c_str());
}
#endif

}  // namespace

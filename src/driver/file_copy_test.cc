#include "driver/file_copy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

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

TEST(FileCopyTest, CopiesExactlyAndCountsChunks) {
  std::string bytes = std::string("#\x82\xa0\0\r\n", 6) + std::string(300, 'x') + "\r\nend";
  WriteFile("copy_src.tmp", bytes);
  // Lines: the comment, 254 + 46 characters of the long line, "end".
  EXPECT_EQ(Tcopy("copy_src.tmp", "copy_dst.tmp", kAllLines), 4u);
  EXPECT_EQ(ReadFile("copy_dst.tmp"), bytes);
  remove("copy_src.tmp");
  remove("copy_dst.tmp");
}

TEST(FileCopyTest, StopsAfterMaxLines) {
  WriteFile("copy_src.tmp", "1\r\n2\r\n3\r\n4\r\n");
  EXPECT_EQ(Tcopy("copy_src.tmp", "copy_dst.tmp", 3), 3u);
  EXPECT_EQ(ReadFile("copy_dst.tmp"), "1\r\n2\r\n3\r\n");
  remove("copy_src.tmp");
  remove("copy_dst.tmp");
}

TEST(FileCopyDeathTest, FailuresExitWithMinusOne) {
  WriteFile("copy_src.tmp", "1\r\n");
  EXPECT_EXIT(Tcopy("copy_missing.tmp", "copy_dst.tmp", kAllLines), testing::ExitedWithCode(255),
              "Cannot open file: copy_missing.tmp \n");
  EXPECT_EXIT(Tcopy(".", "copy_dst.tmp", kAllLines), testing::ExitedWithCode(255),
              "Cannot open file: \\. \n");
  EXPECT_EXIT(Tcopy("copy_src.tmp", ".", kAllLines), testing::ExitedWithCode(255),
              "Cannot open file: \\. \n");
#ifdef __linux__
  EXPECT_EXIT(Tcopy("copy_src.tmp", "/dev/full", kAllLines), testing::ExitedWithCode(255),
              "Cannot write file: /dev/full \n");
  EXPECT_EXIT(Tcopy("/proc/self/mem", "copy_dst.tmp", kAllLines), testing::ExitedWithCode(255),
              "Cannot read file: /proc/self/mem \n");
#endif
  remove("copy_src.tmp");
  remove("copy_dst.tmp");
}

}  // namespace

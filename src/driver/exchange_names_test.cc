#include "driver/exchange_names.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace {

// Runs each test in an empty folder of its own.
class ExchangeNamesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::string("names_test_") + testing::UnitTest::GetInstance()->current_test_info()->name();
#ifdef _WIN32
    _mkdir(dir_.c_str());
#else
    mkdir(dir_.c_str(), 0755);
#endif
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    for (const char* n : {kExchangeFile, kExchangeFileLower, kTransient1, kTransient2}) remove(n);
    ASSERT_EQ(chdir(".."), 0);
    rmdir(dir_.c_str());
  }
  std::string dir_;
};

void WriteFile(const char* name, const char* text) {
  FILE* f = fopen(name, "wb");
  fputs(text, f);
  fclose(f);
}

// The file's content, or "-" when it does not exist.
std::string Content(const char* name) {
  FILE* f = fopen(name, "rb");
  if (f == nullptr) return "-";
  std::string s;
  for (int c; (c = getc(f)) != EOF;) s += (char)c;
  fclose(f);
  return s;
}

// The expected contents under the four names. Where names that differ only
// in case are one name, the upper and lower-case names show the same file.
std::vector<std::string> Expect(std::string upper, std::string lower, std::string t1,
                                std::string t2) {
#ifdef _WIN32
  if (upper == "-") upper = lower;
  lower = upper;
#endif
  return {upper, lower, t1, t2};
}

// The content under each of the four names, in a fixed order.
std::vector<std::string> Files() {
  return {Content(kExchangeFile), Content(kExchangeFileLower), Content(kTransient1),
          Content(kTransient2)};
}

TEST_F(ExchangeNamesTest, LowerCaseNameMovesToUpperCase) {
  WriteFile(kExchangeFileLower, "lower");
  NormaliseExchangeName();
  EXPECT_EQ(Files(), Expect("lower", "-", "-", "-"));
}

TEST_F(ExchangeNamesTest, UpperCaseNameStays) {
  WriteFile(kExchangeFile, "upper");
  NormaliseExchangeName();
  EXPECT_EQ(Files(), Expect("upper", "-", "-", "-"));
}

#ifndef _WIN32  // names that differ only in case are one file there
TEST_F(ExchangeNamesTest, BothNamesKeepTheirContent) {
  WriteFile(kExchangeFile, "upper");
  WriteFile(kExchangeFileLower, "lower");
  NormaliseExchangeName();
  EXPECT_EQ(Files(), Expect("upper", "lower", "-", "-"));
}
#endif

TEST_F(ExchangeNamesTest, LeftoverTransientFilesAreNotReplaced) {
  WriteFile(kExchangeFileLower, "lower");
  WriteFile(kTransient2, "left over");
  NormaliseExchangeName();
  EXPECT_EQ(Files(), Expect("-", "lower", "-", "left over"));
  remove(kTransient2);
  WriteFile(kTransient1, "left over");
  NormaliseExchangeName();
  EXPECT_EQ(Files(), Expect("-", "lower", "left over", "-"));
}

// The names in the current folder, sorted: unlike opening a name, this tells
// "jwc_temp.txt" from "JWC_TEMP.TXT" where names ignore case.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  DIR* d = opendir(".");
  while (dirent* e = d != nullptr ? readdir(d) : nullptr) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  if (d != nullptr) closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ExchangeNamesTest, FolderUnderTheLowerCaseNameStays) {
#ifdef _WIN32
  ASSERT_EQ(_mkdir(kExchangeFileLower), 0);
#else
  ASSERT_EQ(mkdir(kExchangeFileLower, 0755), 0);
#endif
  NormaliseExchangeName();
  EXPECT_EQ(Names(), std::vector<std::string>({kExchangeFileLower}));
  rmdir(kExchangeFileLower);
}

TEST_F(ExchangeNamesTest, RenameNoReplace) {
  WriteFile("a.tmp", "a");
  WriteFile("b.tmp", "b");
  EXPECT_FALSE(RenameNoReplace("a.tmp", "b.tmp"));
  EXPECT_EQ(Content("b.tmp"), "b");
  EXPECT_TRUE(RenameNoReplace("a.tmp", "c.tmp"));
  EXPECT_EQ(Content("c.tmp"), "a");
  EXPECT_FALSE(RenameNoReplace("missing.tmp", "d.tmp"));
  remove("b.tmp");
  remove("c.tmp");
}

}  // namespace

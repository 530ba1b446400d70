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

#include "support/scratch_folder.h"

namespace {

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
  return {ReadFile(kExchangeFile), ReadFile(kExchangeFileLower), ReadFile(kTransient1),
          ReadFile(kTransient2)};
}

TEST(ExchangeNamesTest, LowerCaseNameMovesToUpperCase) {
  ScratchFolder scratch;
  WriteFile(kExchangeFileLower, "lower");
  NormaliseExchangeName();
  EXPECT_EQ(Files(), Expect("lower", "-", "-", "-"));
}

TEST(ExchangeNamesTest, UpperCaseNameStays) {
  ScratchFolder scratch;
  WriteFile(kExchangeFile, "upper");
  NormaliseExchangeName();
  EXPECT_EQ(Files(), Expect("upper", "-", "-", "-"));
}

#ifndef _WIN32  // names that differ only in case are one file there
TEST(ExchangeNamesTest, BothNamesKeepTheirContent) {
  ScratchFolder scratch;
  WriteFile(kExchangeFile, "upper");
  WriteFile(kExchangeFileLower, "lower");
  NormaliseExchangeName();
  EXPECT_EQ(Files(), Expect("upper", "lower", "-", "-"));
}
#endif

TEST(ExchangeNamesTest, LeftoverTransientFilesAreNotReplaced) {
  ScratchFolder scratch;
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

TEST(ExchangeNamesTest, FolderUnderTheLowerCaseNameStays) {
  ScratchFolder scratch;
#ifdef _WIN32
  ASSERT_EQ(_mkdir(kExchangeFileLower), 0);
#else
  ASSERT_EQ(mkdir(kExchangeFileLower, 0755), 0);
#endif
  NormaliseExchangeName();
  EXPECT_EQ(Names(), std::vector<std::string>({kExchangeFileLower}));
}

TEST(ExchangeNamesTest, RenamesNeverReplace) {
  struct Way {
    const char* name;
    bool (*rename)(const char*, const char*);
  } ways[] = {{"RenameNoReplace", RenameNoReplace},
#ifndef _WIN32
              {"RenameByLink", RenameByLink}
#endif
  };
  for (const Way& way : ways) {
    ScratchFolder scratch;
    WriteFile("a", "a");
    WriteFile("b", "b");
    EXPECT_FALSE(way.rename("a", "b")) << way.name << ": onto another file";
    EXPECT_EQ(ReadFile("a"), "a") << way.name;
    EXPECT_EQ(ReadFile("b"), "b") << way.name;
#ifdef _WIN32
    ASSERT_EQ(_mkdir("folder"), 0);
#else
    ASSERT_EQ(mkdir("folder", 0755), 0);
#endif
    EXPECT_FALSE(way.rename("a", "folder")) << way.name << ": onto a folder";
    EXPECT_EQ(ReadFile("a"), "a") << way.name;
    EXPECT_TRUE(way.rename("a", "c")) << way.name << ": onto a free name";
    EXPECT_EQ(ReadFile("a"), "-") << way.name;
    EXPECT_EQ(ReadFile("c"), "a") << way.name;
    EXPECT_FALSE(way.rename("missing", "d")) << way.name << ": nothing to rename";
    EXPECT_EQ(ReadFile("d"), "-") << way.name;
  }
}

#ifndef _WIN32
// A hard link stands for a case-insensitive file system's second spelling
// of one file: a rename onto it is a rename of the file onto its own name.
TEST(ExchangeNamesTest, RenameOntoASecondNameOfTheSameFileGoesAhead) {
  ScratchFolder scratch;
  WriteFile("a", "a");
  ASSERT_EQ(link("a", "second"), 0);
  WriteFile("other", "other");
  EXPECT_TRUE(RenameNoReplace("a", "second"));
  EXPECT_EQ(ReadFile("second"), "a");
  EXPECT_FALSE(RenameNoReplace("second", "other"));
  EXPECT_EQ(ReadFile("other"), "other");
}
#endif

}  // namespace

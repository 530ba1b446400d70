#include "driver/exchange_names.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/fault_file_system.h"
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
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  WriteFile(kExchangeFileLower, "lower");
  NormaliseExchangeName(*fs);
  EXPECT_EQ(Files(), Expect("lower", "-", "-", "-"));
}

TEST(ExchangeNamesTest, UpperCaseNameStays) {
  ScratchFolder scratch;
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  WriteFile(kExchangeFile, "upper");
  NormaliseExchangeName(*fs);
  EXPECT_EQ(Files(), Expect("upper", "-", "-", "-"));
}

TEST(ExchangeNamesTest, LeftoverTransientFilesAreNotReplaced) {
  ScratchFolder scratch;
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  WriteFile(kExchangeFileLower, "lower");
  WriteFile(kTransient2, "left over");
  NormaliseExchangeName(*fs);
  EXPECT_EQ(Files(), Expect("-", "lower", "-", "left over"));
  remove(kTransient2);
  WriteFile(kTransient1, "left over");
  NormaliseExchangeName(*fs);
  EXPECT_EQ(Files(), Expect("-", "lower", "left over", "-"));
}

// A rename refused at any step leaves the file under the name it came with.
TEST(ExchangeNamesTest, RefusedRenameGoesBackToTheLowerCaseName) {
  const char* steps[] = {kExchangeFileLower, kTransient1, kTransient2};
  for (const char* from : steps) {
    ScratchFolder scratch;
    WriteFile(kExchangeFileLower, "lower");
    FaultFileSystem fs({{Op::kRenameNoReplace, from}});
    NormaliseExchangeName(fs);
    EXPECT_EQ(Files(), Expect("-", "lower", "-", "-")) << "refused from " << from;
  }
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
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  ASSERT_TRUE(MakeFolder(kExchangeFileLower));
  NormaliseExchangeName(*fs);
  EXPECT_EQ(Names(), std::vector<std::string>({kExchangeFileLower}));
}

}  // namespace

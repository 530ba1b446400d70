#include "driver/exchange_names.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/fault_file_system.h"
#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using ExchangeNamesTest = ScratchTest;

// Whether the current folder's names ignore case, as the system's do on
// Windows: asked of the folder itself, so that one table serves both.
bool NamesIgnoreCase() {
  WriteFile("Case", "x");
  bool ignore = ReadFile("cASE") == "x";
  std::remove("Case");
  return ignore;
}

// The expected contents under the four names. Where names that differ only
// in case are one name, the upper and lower-case names show the same file.
std::vector<std::string> Expect(std::string upper, std::string lower, const std::string& t1,
                                const std::string& t2) {
  if (NamesIgnoreCase()) {
    if (upper == "-") upper = lower;
    lower = upper;
  }
  return {upper, lower, t1, t2};
}

// The content under each of the four names, in a fixed order.
std::vector<std::string> Files() {
  return {ReadFile(kExchangeFile), ReadFile(kExchangeFileLower), ReadFile(kTransient1),
          ReadFile(kTransient2)};
}

TEST_F(ExchangeNamesTest, LowerCaseNameMovesToUpperCase) {
  WriteFile(kExchangeFileLower, "lower");
  NormaliseExchangeName(*fs);
  EXPECT_EQ(Files(), Expect("lower", "-", "-", "-"));
}

TEST_F(ExchangeNamesTest, UpperCaseNameStays) {
  WriteFile(kExchangeFile, "upper");
  NormaliseExchangeName(*fs);
  EXPECT_EQ(Files(), Expect("upper", "-", "-", "-"));
}

TEST_F(ExchangeNamesTest, LeftoverTransientFilesAreNotReplaced) {
  WriteFile(kExchangeFileLower, "lower");
  WriteFile(kTransient2, "left over");
  WriteFile(kTransient1, "left over 1");
  NormaliseExchangeName(*fs);
  EXPECT_EQ(Files(), Expect("lower", "-", "left over 1", "left over"));
}

// Where one step is refused, or does not take, the file goes through the
// transient names; a rename refused there sends it back to its own name.
TEST_F(ExchangeNamesTest, RefusedRenamesLeaveTheFileUnderOneOfItsNames) {
  struct Case {
    const char* name;
    std::vector<Fault> faults;
    std::vector<std::string> after;
  } cases[] = {
      {"one step refused",
       {{Op::kRenameNoReplace, kExchangeFileLower}},
       Expect("lower", "-", "-", "-")},
      {"first transient refused",
       {{Op::kRenameNoReplace, kExchangeFileLower}, {Op::kRenameNoReplace, kExchangeFileLower, 2}},
       Expect("-", "lower", "-", "-")},
      {"second transient refused",
       {{Op::kRenameNoReplace, kExchangeFileLower}, {Op::kRenameNoReplace, kTransient1}},
       Expect("-", "lower", "-", "-")},
      {"last step refused",
       {{Op::kRenameNoReplace, kExchangeFileLower}, {Op::kRenameNoReplace, kTransient2}},
       Expect("-", "lower", "-", "-")},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    WriteFile(kExchangeFileLower, "lower");
    FaultFileSystem faulty(c.faults);
    NormaliseExchangeName(faulty);
    EXPECT_EQ(Files(), c.after) << c.name;
  }
}

// A run killed after any rename on the transient way leaves the drawing
// under one name, and the next run gives it back its own.
TEST_F(ExchangeNamesTest, KillAfterEachRenameLeavesADrawingTheNextRunFinds) {
  for (int killed_after = 1; killed_after <= 3; killed_after++) {
    ScratchFolder folder;
    WriteFile(kExchangeFileLower, "lower");
    // The one step refused, so that the file takes the transient way.
    FaultFileSystem killed(
        {{Op::kRenameNoReplace, kExchangeFileLower}, {Op::kDieAfterRename, "", killed_after}});
    NormaliseExchangeName(killed);
    std::vector<std::string> left = Files();
    EXPECT_NE(std::find(left.begin(), left.end(), "lower"), left.end())
        << "killed after rename " << killed_after << ": the drawing is under one of the names";
    std::unique_ptr<FileSystem> next = SystemFileSystem();
    NormaliseExchangeName(*next);
    EXPECT_EQ(Files(), Expect("lower", "-", "-", "-")) << "killed after rename " << killed_after;
  }
}

// A run killed on the transient way leaves the drawing there; with no
// exchange file, the next run takes it back.
TEST_F(ExchangeNamesTest, DrawingLeftUnderATransientNameIsRecovered) {
  struct Case {
    const char* name;
    const char* t1;  // "-": none, "/": a folder
    const char* t2;
    std::vector<std::string> after;
  } cases[] = {
      {"under the first", "drawing", "-", Expect("drawing", "-", "-", "-")},
      {"under the second", "-", "drawing", Expect("drawing", "-", "-", "-")},
      {"under both: the second is the later", "older", "drawing",
       Expect("drawing", "-", "older", "-")},
      {"a folder is no drawing", "-", "/", Expect("-", "-", "-", "-")},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    for (auto [name, what] : {std::pair{kTransient1, c.t1}, std::pair{kTransient2, c.t2}}) {
      if (std::string(what) == "/")
        ASSERT_TRUE(MakeFolder(name));
      else if (std::string(what) != "-")
        WriteFile(name, what);
    }
    NormaliseExchangeName(*fs);
    std::vector<std::string> after = c.after;
    // A folder reads as nothing or as empty, as the system has it.
    if (std::string(c.t2) == "/") after[3] = ReadFile(kTransient2);
    EXPECT_EQ(Files(), after) << c.name;
  }
  ScratchFolder folder;
  WriteFile(kExchangeFile, "upper");
  WriteFile(kTransient2, "left over");
  NormaliseExchangeName(*fs);
  EXPECT_EQ(Files(), Expect("upper", "-", "-", "left over")) << "beside an exchange file";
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
  ASSERT_TRUE(MakeFolder(kExchangeFileLower));
  NormaliseExchangeName(*fs);
  EXPECT_EQ(Names(), std::vector<std::string>({kExchangeFileLower}));
}

}  // namespace

}  // namespace ellfoci

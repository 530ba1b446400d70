// What only Windows's file system does: names that ignore case, the
// read-only attribute, files held open by other programs, and the named
// mutex of the run guard.
#define WIN32_LEAN_AND_MEAN
#include <direct.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "driver/exchange_names.h"
#include "driver/file_system.h"
#include "support/exchange_replace_support.h"
#include "support/scratch_folder.h"

namespace {

TEST(Win32FileSystemTest, OnlyTheStoredSpellingIsAnEntry) {
  ScratchFolder scratch;
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  WriteFile("JWC_TEMP.TXT", "x");
  EXPECT_TRUE(fs->HasEntrySpelled("JWC_TEMP.TXT"));
  EXPECT_FALSE(fs->HasEntrySpelled("jwc_temp.txt")) << "it opens, but is not stored so";
  EXPECT_TRUE(fs->IsFileOrDevice("jwc_temp.txt"));
}

TEST(Win32FileSystemTest, ReadOnlyAttributeRefusesTheCopyBack) {
  // Refused by the attribute, whoever runs the command: an administrator
  // could open the file for writing all the same.
  ScratchFolder scratch;
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  WriteFile("exchange", kReplaceInput);
  ASSERT_TRUE(SetFileAttributesA("exchange", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WriteAndReplace(*fs, "# out\n", "work", "exchange"), "-1 open exchange");
  EXPECT_EQ(ReadFile("exchange"), kReplaceInput);
  EXPECT_EQ(ReadFile("work"), "# out\r\n") << "the output is kept";
  SetFileAttributesA("exchange", FILE_ATTRIBUTE_NORMAL);
}

// Another program reads the exchange file and lets others write it, but not
// delete or rename it: the rename is refused, the copy in place is not.
TEST(Win32FileSystemTest, FileHeldWithoutLeaveToDeleteIsCopiedInPlace) {
  ScratchFolder scratch;
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  WriteFile("exchange", kReplaceInput);
  HANDLE held = CreateFileA("exchange", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WriteAndReplace(*fs, "# out\n", "work", "exchange"), "0 - -");
  // The holder reads the output from the file it holds: the same file took
  // the new content.
  char seen[64] = {};
  DWORD got = 0;
  EXPECT_TRUE(::ReadFile(held, seen, sizeof seen - 1, &got, nullptr));
  CloseHandle(held);
  EXPECT_EQ(std::string(seen, got), "# out\r\n");
  EXPECT_EQ(ReadFile("exchange"), "# out\r\n");
  EXPECT_EQ(ReadFile("work"), "-");
}

// Windows takes both spellings for one folder, and so does the guard.
TEST(Win32FileSystemTest, FolderSpelledInOtherCaseHasOneGuard) {
  ScratchFolder scratch;
  ASSERT_TRUE(MakeFolder("sub"));
  ASSERT_EQ(_chdir("sub"), 0);
  std::unique_ptr<FileSystem> first = SystemFileSystem();
  ASSERT_EQ(first->TakeFolderGuard(), Guard::kTaken);
  ASSERT_EQ(_chdir("../SUB"), 0);
  std::unique_ptr<FileSystem> second = SystemFileSystem();
  EXPECT_EQ(second->TakeFolderGuard(), Guard::kHeldElsewhere);
  ASSERT_EQ(_chdir(".."), 0);
}

}  // namespace

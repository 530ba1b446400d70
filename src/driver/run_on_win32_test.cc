// What a copy-back meets only on Windows: the read-only attribute, and an
// exchange file that another program holds open.
#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "files/file_system.h"
#include "support/exchange_replace_support.h"
#include "support/expected_lines.h"
#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using Win32FileSystemTest = ScratchTest;

TEST_F(Win32FileSystemTest, ReadOnlyAttributeRefusesTheCopyBack) {
  // Refused by the attribute, whoever runs the command: an administrator
  // could open the file for writing all the same.
  ScratchFolder folder;
  WriteFile("exchange", kReplaceInput);
  ASSERT_TRUE(SetFileAttributesA("exchange", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WriteAndReplace(*fs, "# out\n", "work", "exchange"), "-1 open exchange");
  EXPECT_EQ(ReadFile("exchange"), kReplaceInput);
  EXPECT_EQ(ReadFile("work"), "# out\r\n") << "the output is kept";
  SetFileAttributesA("exchange", FILE_ATTRIBUTE_NORMAL);
}

// Another program reads the exchange file and lets others write it, but not
// delete or rename it: the rename is refused, the copy in place is not.
TEST_F(Win32FileSystemTest, FileHeldWithoutLeaveToDeleteIsCopiedInPlace) {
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

// A holder that lets others read, write and delete the file: whichever way
// the output goes, the exchange file ends as the whole output.
TEST_F(Win32FileSystemTest, FileHeldWithEveryShareTakesTheWholeOutput) {
  WriteFile("exchange", kReplaceInput);
  HANDLE held =
      CreateFileA("exchange", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::string output = LongOutput();
  EXPECT_EQ(WriteAndReplace(*fs, output, "work", "exchange"), "0 - -");
  CloseHandle(held);
  EXPECT_EQ(ReadFile("exchange"), WithCrLf(output));
  EXPECT_EQ(ReadFile("work"), "-");
}

}  // namespace

}  // namespace ellfoci

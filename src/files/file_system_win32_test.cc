// What only Windows's file system does: names that ignore case, the
// read-only attribute that refuses a write, files held open by other
// programs, a file's lock under every path to it, and a look at a file on
// its way out.
#define WIN32_LEAN_AND_MEAN
#include <direct.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using Win32FileSystemTest = ScratchTest;

TEST_F(Win32FileSystemTest, OnlyTheStoredSpellingIsAnEntry) {
  WriteFile("DATA.TXT", "x");
  EXPECT_TRUE(fs->HasEntrySpelled("DATA.TXT"));
  EXPECT_FALSE(fs->HasEntrySpelled("data.txt")) << "it opens, but is not stored so";
  EXPECT_EQ(fs->Stat("data.txt", Links::kFollow).kind, Kind::kPlainFile);
}

// Windows takes both spellings for one folder, and a file's lock goes with
// the file, whatever leads to it.
TEST_F(Win32FileSystemTest, FolderSpelledInOtherCaseHasOneLock) {
  ASSERT_TRUE(MakeFolder("sub"));
  ASSERT_EQ(_chdir("sub"), 0);
  WriteFile("data", "x");
  std::unique_ptr<FileSystem> first = SystemFileSystem();
  std::unique_ptr<FileLock> first_lock;
  FileId id;
  ASSERT_EQ(first->LockFile("data", &first_lock, &id, nullptr), Locking::kTaken);
  ASSERT_EQ(_chdir("../SUB"), 0);
  std::unique_ptr<FileSystem> second = SystemFileSystem();
  std::unique_ptr<FileLock> second_lock;
  EXPECT_EQ(second->LockFile("DATA", &second_lock, &id, nullptr), Locking::kHeldElsewhere);
  ASSERT_EQ(_chdir(".."), 0);
}

// A folder reached through another drive letter, or its short name, is the
// same folder, and its file the same file, with the same lock.
TEST_F(Win32FileSystemTest, FolderUnderAnotherPathHasOneLock) {
  ASSERT_TRUE(MakeFolder("a folder with a long name"));
  ASSERT_EQ(_chdir("a folder with a long name"), 0);
  WriteFile("data", "x");
  char here[MAX_PATH];
  ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, here), 0u);
  std::unique_ptr<FileSystem> first = SystemFileSystem();
  std::unique_ptr<FileLock> first_lock;
  FileId id;
  ASSERT_EQ(first->LockFile("data", &first_lock, &id, nullptr), Locking::kTaken);
  std::vector<std::string> others;
  char short_path[MAX_PATH];
  DWORD n = GetShortPathNameA(here, short_path, MAX_PATH);
  if (n > 0 && n < MAX_PATH && std::string(short_path) != here) others.push_back(short_path);
  // Another drive letter: under Wine, Z: leads to the Linux root and so to
  // this folder as well; on Windows, a drive letter of its own.
  typedef char*(__cdecl * UnixName)(const WCHAR*);
  UnixName unix_name = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
  wchar_t wide_here[MAX_PATH];
  if (unix_name != nullptr && GetCurrentDirectoryW(MAX_PATH, wide_here) != 0) {
    if (char* unix_path = unix_name(wide_here)) {
      std::string z = std::string("Z:") + unix_path;
      for (char& c : z) c = c == '/' ? '\\' : c;
      others.push_back(z);
      HeapFree(GetProcessHeap(), 0, unix_path);
    }
  } else if (DefineDosDeviceA(0, "Q:", here)) {
    others.push_back("Q:\\");
  }
  EXPECT_FALSE(others.empty()) << "no second path to the folder could be made";
  for (const std::string& other : others) {
    ASSERT_EQ(_chdir(other.c_str()), 0) << other;
    std::unique_ptr<FileSystem> second = SystemFileSystem();
    std::unique_ptr<FileLock> second_lock;
    EXPECT_EQ(second->LockFile("data", &second_lock, &id, nullptr), Locking::kHeldElsewhere)
        << other;
    ASSERT_EQ(_chdir(here), 0);
  }
  DefineDosDeviceA(DDD_REMOVE_DEFINITION, "Q:", nullptr);
  ASSERT_EQ(_chdir(".."), 0);
}

// Two folders whose names the ANSI code page cannot spell (Japanese names
// under code page 1252, where both read "??") hold two files, with two
// locks.
TEST_F(Win32FileSystemTest, FoldersWithNamesOutsideTheCodePageHaveTwoLocks) {
  const wchar_t papers[] = L"\u66f8\u985e";  // shorui, papers
  const wchar_t parts[] = L"\u90e8\u54c1";   // buhin, parts
  ASSERT_TRUE(CreateDirectoryW(papers, nullptr));
  ASSERT_TRUE(CreateDirectoryW(parts, nullptr));
  ASSERT_TRUE(SetCurrentDirectoryW(papers));
  WriteFile("data", "papers");
  std::unique_ptr<FileSystem> first = SystemFileSystem();
  std::unique_ptr<FileLock> first_lock;
  FileId id;
  EXPECT_EQ(first->LockFile("data", &first_lock, &id, nullptr), Locking::kTaken);
  ASSERT_TRUE(SetCurrentDirectoryW((std::wstring(L"..\\") + parts).c_str()));
  WriteFile("data", "parts");
  std::unique_ptr<FileSystem> second = SystemFileSystem();
  std::unique_ptr<FileLock> second_lock;
  EXPECT_EQ(second->LockFile("data", &second_lock, &id, nullptr), Locking::kTaken)
      << "another folder, another file, another lock";
  ASSERT_TRUE(SetCurrentDirectoryW(L".."));
}

// The read-only attribute refuses a write whoever asks; a program that
// holds the file, whatever it shares, does not: the replace waits for it
// to let go.
TEST_F(Win32FileSystemTest, ReadOnlyAttributeRefusesAWriteAHolderDoesNot) {
  WriteFile("data", "content");
  HANDLE held = CreateFileA("data", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(fs->MayWrite("data")) << "a holder that shares only reading";
  CloseHandle(held);
  ASSERT_TRUE(SetFileAttributesA("data", FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(fs->MayWrite("data"));
  ASSERT_TRUE(SetFileAttributesA("data", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(fs->MayWrite("data"));
}

// A leftover held open by another program that does not let it be deleted
// stays, and so no file can be made under its name.
TEST_F(Win32FileSystemTest, LeftoverHeldWithoutLeaveToDeleteStays) {
  WriteFile("work", "old content");
  HANDLE held = CreateFileA("work", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(fs->RemoveIfStill("work", fs->Stat("work", Links::kAsThemselves).id, nullptr));
  CloseHandle(held);
  EXPECT_EQ(ReadFile("work"), "old content");
  EXPECT_TRUE(fs->RemoveIfStill("work", fs->Stat("work", Links::kAsThemselves).id, nullptr));
}

// A look that fails is no "nothing there": the name is not free. Names the
// system refuses to look up fail so, and so does a file deleted while
// another program holds it open, which stays, delete pending, until that
// program lets go: no one may open it meanwhile (where the system shows it
// so: Wine opens it as ever).
TEST_F(Win32FileSystemTest, LookThatFailsIsUnknownNotNothing) {
  for (const char* refused : {"a<b", "a\"b", "a|b"}) {
    SetLastError(ERROR_SUCCESS);
    HANDLE h = CreateFileA(refused, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const DWORD error = GetLastError();
    ASSERT_EQ(h, INVALID_HANDLE_VALUE) << refused;
    EXPECT_NE(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << refused;
    EXPECT_EQ(fs->Stat(refused, Links::kFollow).kind, Kind::kUnknown) << refused << " " << error;
    EXPECT_EQ(fs->Stat(refused, Links::kAsThemselves).kind, Kind::kUnknown) << refused;
  }
  WriteFile("data", "content");
  HANDLE held = CreateFileA("data", GENERIC_READ | DELETE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  FILE_DISPOSITION_INFO gone = {TRUE};
  ASSERT_TRUE(SetFileInformationByHandle(held, FileDispositionInfo, &gone, sizeof gone));
  const FileStat pending = fs->Stat("data", Links::kAsThemselves);
  HANDLE again = CreateFileA("data", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool shown_pending =
      again == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND;
  if (again != INVALID_HANDLE_VALUE) CloseHandle(again);
  CloseHandle(held);
  if (shown_pending) {
    EXPECT_EQ(pending.kind, Kind::kUnknown);
  } else {
    EXPECT_EQ(pending.kind, Kind::kPlainFile) << "open as ever, it is the file it was";
  }
  EXPECT_EQ(fs->Stat("data", Links::kFollow).kind, Kind::kNone) << "gone once let go";
}

}  // namespace

}  // namespace ellfoci

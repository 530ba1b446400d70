// The file system of Windows: names ignore case, and a file's lock is a
// byte-range lock of LockFileEx.
#define WIN32_LEAN_AND_MEAN
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0600  // Vista: GetFinalPathNameByHandle
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "files/file_system.h"
#include "files/stdio_files.h"
#include "files/stdio_handle.h"
#include "files/write_handle_win32.h"

namespace ellfoci {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A HANDLE that closes itself, by the call that ends its kind: CloseHandle
// for an open file, FindClose for a search of a folder's entries.
class Handle {
 public:
  using Closer = BOOL(WINAPI*)(HANDLE);
  explicit Handle(HANDLE h, Closer close = CloseHandle) : h_(h), close_(close) {}
  ~Handle() {
    if (valid()) close_(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  // Hands the handle over to another owner (a writing handle).
  HANDLE release() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }

 private:
  HANDLE h_;
  Closer close_;
};

// Opens what stands under name itself, never through a link, with access
// to its attributes (and whatever more `access` asks), sharing everything.
HANDLE OpenItself(const char* name, DWORD access) {
  return CreateFileA(name, access | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

FileId IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
  FileId id;
  id.volume = info.dwVolumeSerialNumber;
  id.index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return id;
}

// Whether the open h is a plain file on a disk: no folder, link or device.
bool IsPlainFileHandle(HANDLE h, BY_HANDLE_FILE_INFORMATION* info) {
  return GetFileInformationByHandle(h, info) &&
         (info->dwFileAttributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0 &&
         GetFileType(h) == FILE_TYPE_DISK;
}

// Clears the read-only attribute of the open h, where it is set, leaving
// every other attribute and time as it is.
bool ClearReadOnlyAttribute(HANDLE h) {
  FILE_BASIC_INFO info;
  if (!GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info)) return false;
  if ((info.FileAttributes & FILE_ATTRIBUTE_READONLY) == 0) return true;
  DWORD attributes = info.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  // Zero times leave them as they are.
  info.CreationTime.QuadPart = info.LastAccessTime.QuadPart = 0;
  info.LastWriteTime.QuadPart = info.ChangeTime.QuadPart = 0;
  info.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(h, FileBasicInfo, &info, sizeof info) != 0;
}

// Opens an existing file for writing, sharing everything, so that the look
// disturbs no other program's use of it.
HANDLE OpenExistingToWrite(const char* name) {
  return CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Opens name for reading its attributes only, sharing everything, so that
// the look cannot disturb another program's use of the file. Folders open
// too (backup semantics).
HANDLE OpenForIdentity(const char* name, Links links) {
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
  if (links == Links::kAsThemselves) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  return CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, flags, nullptr);
}

// The full path of what the handle leads to as the system stores it: drive
// letters, short names and linked folders resolved. Empty where it cannot
// be told.
std::wstring FinalPath(HANDLE h) {
  DWORD size = GetFinalPathNameByHandleW(h, nullptr, 0, 0);
  if (size == 0) return std::wstring();
  std::wstring path(size, L'\0');
  DWORD len = GetFinalPathNameByHandleW(h, &path[0], size, 0);
  if (len == 0 || len >= size) return std::wstring();
  path.resize(len);
  return path;
}

// The current folder's final path; empty where it cannot be told.
std::wstring FolderFinalPath() {
  Handle folder(OpenForIdentity(".", Links::kFollow));
  return folder.valid() ? FinalPath(folder.get()) : std::wstring();
}

// The name in UTF-16, from the ANSI code page names are given in.
std::wstring Wide(const char* name) {
  int n = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, name, -1, &wide[0], n);
  wide.resize(static_cast<size_t>(n) - 1);
  return wide;
}

// Whether two paths name one place, as Windows compares names: without
// regard to case.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether a refused rename onto name is a holder's doing (a sharing
// violation, or access denied to a file that is not read-only), which may
// end in a moment, rather than a refusal that stays.
bool HeldByAnother(const char* name, DWORD error) {
  if (error == ERROR_SHARING_VIOLATION) return true;
  DWORD attributes = GetFileAttributesA(name);
  return error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

// The byte a lock covers, far past any end a file has, so that the lock
// keeps no program from reading or writing the file; the Linux build locks
// the same byte, and Wine's server takes the system's lock on it for a
// lock made here, so that a Linux process and one under Wine meet.
constexpr unsigned long long kLockedByte = 1ull << 62;

// A file open and locked: closing its handle lets go of the lock.
struct LockedFile : FileLock {
  explicit LockedFile(HANDLE h) : file(h) {}
  Handle file;
};

class Win32FileSystem : public FileSystem {
 public:
  explicit Win32FileSystem(HeldFileRetries retries) : retries_(std::move(retries)) {}

  std::unique_ptr<ReadHandle> OpenToRead(const char* name, FileError* why) override {
    return PlainFileReader(fopen(name, "rb"), why);
  }

  std::unique_ptr<WriteHandle> CreateFresh(const char* name, FileError* why) override {
    // CREATE_NEW fails wherever anything stands under the name.
    Handle file(CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return NoHandle<WriteHandle>(FailedLastError(why));
    return HandleWriter(file.release());
  }

  std::unique_ptr<WriteHandle> OpenToOverwrite(const char* name, unsigned long long size,
                                               const FileId* must_be, FileError* why) override {
    Handle file(OpenExistingToWrite(name));
    if (!file.valid()) return NoHandle<WriteHandle>(FailedLastError(why));
    BY_HANDLE_FILE_INFORMATION info;
    if (must_be != nullptr &&
        (!GetFileInformationByHandle(file.get(), &info) || !(IdOf(info) == *must_be))) {
      return NoHandle<WriteHandle>(FailedSaying(why, "not the file that was read"));
    }
    // Extending a file reserves nothing on Windows: the free room is asked
    // for what the new content adds to what the file holds.
    LARGE_INTEGER held;
    ULARGE_INTEGER free_to_caller;
    if (GetFileType(file.get()) == FILE_TYPE_DISK && GetFileSizeEx(file.get(), &held) &&
        GetDiskFreeSpaceExA(".", &free_to_caller, nullptr, nullptr)) {
      unsigned long long more = size > static_cast<unsigned long long>(held.QuadPart)
                                    ? size - static_cast<unsigned long long>(held.QuadPart)
                                    : 0;
      if (more > free_to_caller.QuadPart) {
        SetLastError(ERROR_DISK_FULL);
        return NoHandle<WriteHandle>(FailedLastError(why));
      }
    }
    return HandleWriter(file.release());
  }

  FileStat Stat(const char* name, Links links) override {
    FileStat out;
    Handle file(OpenForIdentity(name, links));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.valid()) {
      out.kind = GetLastError() == ERROR_FILE_NOT_FOUND ? Kind::kNone : Kind::kUnknown;
      return out;
    }
    if (!GetFileInformationByHandle(file.get(), &info)) {
      out.kind = Kind::kUnknown;
      return out;
    }
    DWORD attributes = info.dwFileAttributes;
    out.kind =
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0       ? Kind::kFolder
        : (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? Kind::kLink
        : (attributes & FILE_ATTRIBUTE_DEVICE) != 0 || GetFileType(file.get()) != FILE_TYPE_DISK
            ? Kind::kOther
            : Kind::kPlainFile;
    out.size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    out.names = info.nNumberOfLinks;
    out.users_own = true;
    out.id = IdOf(info);
    if (links == Links::kAsThemselves && out.kind == Kind::kPlainFile) {
      // A link of the system Wine works on looks like a plain file: its
      // final path, which leads out of the folder, tells it.
      std::wstring folder = FolderFinalPath();
      out.outside_folder =
          folder.empty() || !SamePath(FinalPath(file.get()), folder + L"\\" + Wide(name));
    }
    return out;
  }

  bool MayWrite(const char* name) override {
    // A read-only file is refused by its attribute: an administrator, or
    // Wine's root, could open it for writing all the same.
    DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return false;
    }
    Handle file(OpenExistingToWrite(name));
    if (file.valid()) return true;
    // A program that holds the file without sharing writing keeps this
    // open out, not the replace once it lets go, which waits for it.
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_SHARING_VIOLATION;
  }

  std::string CurrentFolder() override {
    char path[MAX_PATH + 1];
    DWORD n = GetCurrentDirectoryA(sizeof path, path);
    return n == 0 || n > MAX_PATH ? std::string() : std::string(path, n);
  }

  bool HasEntrySpelled(const char* name) override {
    // A search for the name itself answers with one spelling only; one with
    // its last letter open lists every spelling the folder holds.
    std::string pattern = name;
    if (pattern.empty()) return false;
    pattern.back() = '?';
    WIN32_FIND_DATAA found;
    Handle search(FindFirstFileA(pattern.c_str(), &found), FindClose);
    if (!search.valid()) return false;
    bool spelled = false;
    do {
      spelled = strcmp(found.cFileName, name) == 0;
    } while (!spelled && FindNextFileA(search.get(), &found));
    return spelled;
  }

  bool SyncFolder(FileError* /*why*/) override {
    // Nothing to do: a rename here writes through, and the flush of a file
    // on NTFS also writes out the log of its folder's entries up to it.
    return true;
  }

  bool RenameNoReplace(const char* from, const char* to, FileError* why) override {
    // Windows refuses to rename onto an existing file by itself, and renames
    // a file onto another spelling of its own name.
    return MoveFileExA(from, to, 0) != 0 || FailedLastError(why);
  }

  bool ReplaceInOneStep(const char* from, const char* to, FileError* why) override {
    // A scanner or an indexer that opens a new file holds it for a moment:
    // while another program holds the file the rename is tried again, after
    // the pauses the caller chose, before it reports the refusal.
    // Write-through: the call returns once the new name is on the disk.
    size_t tries = retries_.pauses_ms.empty() ? 1 : retries_.pauses_ms.size();
    for (size_t i = 0; i < tries; i++) {
      if (!retries_.pauses_ms.empty()) Sleep(retries_.pauses_ms[i]);
      if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
      DWORD refused = GetLastError();
      if (!HeldByAnother(to, refused)) {
        SetLastError(refused);
        return FailedLastError(why);
      }
    }
    return FailedLastError(why);
  }

  bool Remove(const char* name, FileError* why) override {
    return DeleteFileA(name) != 0 || FailedLastError(why);
  }

  bool RemoveIfStill(const char* name, const FileId& id, FileError* why) override {
    // Checked and removed through one handle: the file removed is the file
    // that was checked, whatever stands under the name meanwhile. A
    // read-only file is not deleted, by name or through a handle: its
    // attribute goes first, through the same handle.
    Handle file(OpenItself(name, DELETE | FILE_WRITE_ATTRIBUTES));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.valid()) return FailedLastError(why);
    if (!IsPlainFileHandle(file.get(), &info) || !(IdOf(info) == id)) {
      return FailedSaying(why, "not the file that was looked at");
    }
    if (!ClearReadOnlyAttribute(file.get())) return FailedLastError(why);
    // The file goes when its last handle closes, this one.
    FILE_DISPOSITION_INFO gone = {TRUE};
    return SetFileInformationByHandle(file.get(), FileDispositionInfo, &gone, sizeof gone) != 0 ||
           FailedLastError(why);
  }

  Locking LockFile(const char* name, std::unique_ptr<FileLock>* held, FileId* locked,
                   FileError* why) override {
    // Open for reading only, sharing everything: the handle keeps no other
    // program from opening the file, for reading or for writing, nor from
    // deleting it (though Windows renames nothing over a file still open).
    auto lock = std::make_unique<LockedFile>(CreateFileA(
        name, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!lock->file.valid()) {
      FailedLastError(why);
      return Locking::kNotOpened;
    }
    if (!IsPlainFileHandle(lock->file.get(), &info)) {
      FailedSaying(why, "not a plain file");
      return Locking::kNotOpened;
    }
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(kLockedByte);
    at.OffsetHigh = static_cast<DWORD>(kLockedByte >> 32);
    if (!LockFileEx(lock->file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &at)) {
      DWORD error = GetLastError();
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION) {
        return Locking::kHeldElsewhere;
      }
      FailedLastError(why);
      return Locking::kUnavailable;
    }
    *locked = IdOf(info);
    *held = std::move(lock);
    return Locking::kTaken;
  }

 private:
  HeldFileRetries retries_;
};

}  // namespace

std::unique_ptr<FileSystem> SystemFileSystem(const HeldFileRetries& retries) {
  return std::make_unique<Win32FileSystem>(retries);
}

// Windows has no signal for a write past a size limit: the write fails.
void MakeOversizeWritesFail() {}

}  // namespace ellfoci

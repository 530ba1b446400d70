// The file system of Windows: names ignore case, and the run guard is a
// named mutex for the folder.
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "driver/file_system.h"

namespace {

bool SyncFile(FILE* f) {
  HANDLE h = (HANDLE)_get_osfhandle(_fileno(f));
  return h != INVALID_HANDLE_VALUE && FlushFileBuffers(h) != 0;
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

// The mutex's name for the current folder: every spelling of the folder's
// full path that Windows takes for the same folder (it ignores the case of
// ASCII letters) gives the same name. The path is hashed, as a mutex name
// may hold no backslash and is shorter than a path may be.
bool GuardName(std::string& name) {
  DWORD size = GetFullPathNameA(".", 0, nullptr, nullptr);
  if (size == 0) return false;
  std::string path(size, '\0');
  DWORD len = GetFullPathNameA(".", size, &path[0], nullptr);
  if (len == 0 || len >= size) return false;
  path.resize(len);
  // FNV-1a over the path with its ASCII letters in upper case; the second
  // byte of a double-byte character is taken as it is, so that no two
  // Japanese names fold together.
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < path.size(); i++) {
    unsigned char c = (unsigned char)path[i];
    bool lead = IsDBCSLeadByte(c) && i + 1 < path.size();
    if (!lead && c >= 'a' && c <= 'z') c = (unsigned char)(c - 'a' + 'A');
    hash = (hash ^ c) * 1099511628211ull;
    if (lead) hash = (hash ^ (unsigned char)path[++i]) * 1099511628211ull;
  }
  name = "ellfoci run guard ";
  for (int shift = 60; shift >= 0; shift -= 4) name += "0123456789abcdef"[(hash >> shift) & 15];
  return true;
}

class Win32FileSystem : public FileSystem {
 public:
  ~Win32FileSystem() override { ReleaseFolderGuard(); }

  std::unique_ptr<FileHandle> OpenToRead(const char* name) override {
    FILE* f = fopen(name, "rb");
    if (f == nullptr) return nullptr;
    struct stat st;
    if (fstat(_fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
      fclose(f);
      return nullptr;
    }
    return StdioHandle(f, Owning::kCloses);
  }

  std::unique_ptr<FileHandle> OpenToWrite(const char* name) override {
    return StdioHandle(fopen(name, "wb"), Owning::kCloses, SyncFile);
  }

  bool IsFileOrDevice(const char* name) override {
    struct stat st;
    return stat(name, &st) == 0 && !S_ISDIR(st.st_mode);
  }

  bool IsPlainFile(const char* name, bool may_be_missing) override {
    DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      return may_be_missing && GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
  }

  bool MayWrite(const char* name) override {
    // A read-only file is refused by its attribute: an administrator, or
    // Wine's root, could open it for writing all the same.
    DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return false;
    }
    HANDLE h = OpenExistingToWrite(name);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    CloseHandle(h);
    return true;
  }

  bool SameFile(const char* a, const char* b, Links links) override {
    HANDLE ha = OpenForIdentity(a, links);
    if (ha == INVALID_HANDLE_VALUE) return false;
    HANDLE hb = OpenForIdentity(b, links);
    BY_HANDLE_FILE_INFORMATION ia, ib;
    bool same = hb != INVALID_HANDLE_VALUE && GetFileInformationByHandle(ha, &ia) &&
                GetFileInformationByHandle(hb, &ib) &&
                ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
                ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
    if (hb != INVALID_HANDLE_VALUE) CloseHandle(hb);
    CloseHandle(ha);
    return same;
  }

  std::string StoredName(const char* name) override {
    // The search answers with the name as the file system keeps it.
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(name, &found);
    if (h == INVALID_HANDLE_VALUE) return name;
    FindClose(h);
    return found.cFileName;
  }

  bool RenameNoReplace(const char* from, const char* to) override {
    // Windows refuses to rename onto an existing file by itself, and renames
    // a file onto another spelling of its own name.
    return rename(from, to) == 0;
  }

  bool ReplaceInOneStep(const char* from, const char* to) override {
    // Write-through: the call returns once the new name is on the disk.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }

  bool Remove(const char* name) override { return remove(name) == 0; }

  Guard TakeFolderGuard() override {
    std::string name;
    if (!GuardName(name)) return Guard::kUnavailable;
    // The mutex lives while a handle to it is open: the first run makes it,
    // a second finds it there. Nobody waits on it.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) return Guard::kUnavailable;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(mutex);
      return Guard::kHeldElsewhere;
    }
    guard_ = mutex;
    return Guard::kTaken;
  }

  void ReleaseFolderGuard() override {
    if (guard_ != nullptr) CloseHandle(guard_);
    guard_ = nullptr;
  }

 private:
  HANDLE guard_ = nullptr;  // the folder's mutex while the guard is held
};

}  // namespace

std::unique_ptr<FileSystem> SystemFileSystem() { return std::make_unique<Win32FileSystem>(); }

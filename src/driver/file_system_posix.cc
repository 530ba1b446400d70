// The file system of Linux and other POSIX systems: names are looked up as
// they are spelled, and the run guard is a lock on the folder itself.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "driver/file_system.h"

namespace {

bool SyncFile(FILE* f) { return fsync(fileno(f)) == 0; }

// The rename as a link to the new name and an unlink of the old one, which
// fails instead of replacing: the way of a file system that has no rename
// refusing to replace. Not for folders.
bool RenameByLink(const char* from, const char* to) {
  // link fails with EEXIST where to exists; the old name goes only once the
  // new one stands.
  if (link(from, to) != 0) return false;
  if (unlink(from) != 0) {
    unlink(to);
    return false;
  }
  return true;
}

class PosixFileSystem : public FileSystem {
 public:
  ~PosixFileSystem() override { ReleaseFolderGuard(); }

  std::unique_ptr<FileHandle> OpenToRead(const char* name) override {
    FILE* f = fopen(name, "rb");
    if (f == nullptr) return nullptr;
    struct stat st;
    // fopen opens a folder for reading; reading it fails later.
    if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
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
    struct stat st;
    if (lstat(name, &st) != 0) return may_be_missing && errno == ENOENT;
    return S_ISREG(st.st_mode);
  }

  bool MayWrite(const char* name) override {
    // Not blocking: a pipe under the name must not hold the run up here.
    int fd = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    close(fd);
    return true;
  }

  bool SameFile(const char* a, const char* b, Links links) override {
    struct stat sa, sb;
    int (*look)(const char*, struct stat*) = links == Links::kFollow ? stat : lstat;
    return look(a, &sa) == 0 && look(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
  }

  std::string StoredName(const char* name) override { return name; }

  bool RenameNoReplace(const char* from, const char* to) override {
    // A move of the file onto a second name of its own replaces nothing.
    if (SameFile(from, to, Links::kAsThemselves)) return rename(from, to) == 0;
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    // One step: the kernel refuses with EEXIST if to exists, however late it
    // appeared. File systems without the flag answer EINVAL, old kernels
    // ENOSYS; only then is the rename made with a link.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    return RenameByLink(from, to);
  }

  bool ReplaceInOneStep(const char* from, const char* to) override {
    struct stat st;
    // The output takes over the exchange file's permissions, as the copy in
    // place keeps them.
    if (stat(to, &st) == 0) chmod(from, st.st_mode & 07777);
    if (rename(from, to) != 0) return false;
    // The rename is done: the folder's sync only makes it durable. A file
    // system that cannot sync a folder does not undo it, so its answer is
    // not a failure.
    int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
    return true;
  }

  bool Remove(const char* name) override { return remove(name) == 0; }

  Guard TakeFolderGuard() override {
    int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return Guard::kUnavailable;
    // The lock belongs to the open folder, not to its name: every path to
    // the folder meets it.
    if (flock(folder, LOCK_EX | LOCK_NB) != 0) {
      bool held = errno == EWOULDBLOCK;
      close(folder);
      return held ? Guard::kHeldElsewhere : Guard::kUnavailable;
    }
    guard_ = folder;
    return Guard::kTaken;
  }

  void ReleaseFolderGuard() override {
    if (guard_ >= 0) close(guard_);
    guard_ = -1;
  }

 private:
  int guard_ = -1;  // the folder, open and locked, while the guard is held
};

}  // namespace

std::unique_ptr<FileSystem> SystemFileSystem() { return std::make_unique<PosixFileSystem>(); }

// The file system of Linux and other POSIX systems: names are looked up as
// they are spelled, and a file's lock is a byte-range lock of fcntl.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "files/file_system.h"
#include "files/rename_by_link_posix.h"
#include "files/stdio_files.h"
#include "files/stdio_handle.h"
#include "files/write_handle_posix.h"

namespace ellfoci {

namespace {

// The byte a lock covers, far past any end a file has; the Windows build
// locks the same byte, so that a Linux process and one under Wine meet.
constexpr off_t kLockedByte = off_t{1} << 62;
static_assert(sizeof(off_t) == 8, "a lock that far needs 64-bit offsets");

FileId IdOf(const struct stat& st) {
  FileId id;
  id.volume = static_cast<unsigned long long>(st.st_dev);
  id.index = static_cast<unsigned long long>(st.st_ino);
  return id;
}

// A descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  // Hands the descriptor over to another owner (a C stream, a handle).
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens what stands under name itself, never through a link and never
// waiting on a pipe, only to look at it.
int OpenToLookAt(const char* name) {
  return open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Takes the current folder's entries to the disk. A file system that has
// no sync of a folder (EINVAL) has nothing more to wait for; any other
// refusal is a failure, for the durability it leaves unknown.
bool SyncCurrentFolder(FileError* why) {
  Descriptor folder(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return FailedWith(why, errno);
  return fsync(folder.get()) == 0 || errno == EINVAL || FailedWith(why, errno);
}

// Makes sure the blocks for the file's first `size` bytes are there, without
// changing its size: afterwards writing them cannot fail for lack of room.
// False only where there is no room (LacksRoom: errno says which); a file
// system that cannot reserve says nothing about room.
bool ReserveRoom(int fd, unsigned long long size) {
  struct stat st;
  if (size == 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return true;
#if defined(__linux__) && defined(FALLOC_FL_KEEP_SIZE)
  if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return true;
  return !LacksRoom(errno);
#else
  return true;
#endif
}

// A C stream over the descriptor, which takes it over; null, with the
// descriptor still owned by file and *why saying why, where it cannot.
FILE* StreamOver(Descriptor& file, const char* mode, FileError* why) {
  FILE* f = fdopen(file.get(), mode);
  if (f == nullptr) {
    FailedWith(why, errno);
    return nullptr;
  }
  file.release();
  return f;
}

// A file open and locked: closing it lets go of the lock.
struct LockedFile : FileLock {
  explicit LockedFile(int fd) : file(fd) {}
  Descriptor file;
};

// Takes the exclusive lock of kLockedByte on fd, of a type its open allows
// (a write lock needs a descriptor open for writing), without waiting. An
// open file description's own lock (F_OFD_SETLK, where the system has one)
// is not let go when the process closes another descriptor of the file, as
// a classic fcntl lock is, and meets a second lock of this very process;
// both kinds meet each other.
Locking LockByte(int fd, bool writable) {
  struct flock range = {};
  range.l_type = writable ? F_WRLCK : F_RDLCK;
  range.l_whence = SEEK_SET;
  range.l_start = kLockedByte;
  range.l_len = 1;
#ifdef F_OFD_SETLK
  if (fcntl(fd, F_OFD_SETLK, &range) == 0) return Locking::kTaken;
  if (errno == EINVAL && fcntl(fd, F_SETLK, &range) == 0) return Locking::kTaken;
#else
  if (fcntl(fd, F_SETLK, &range) == 0) return Locking::kTaken;
#endif
  return errno == EAGAIN || errno == EACCES ? Locking::kHeldElsewhere : Locking::kUnavailable;
}

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<ReadHandle> OpenToRead(const char* name, FileError* why) override {
    // Without O_NONBLOCK the open of a pipe waits for a writer, for ever.
    // What is not a plain file is refused before anything is read.
    Descriptor file(open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return NoHandle<ReadHandle>(FailedWith(why, errno));
    int flags = fcntl(file.get(), F_GETFL);
    if (flags == -1 || fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) == -1) {
      return NoHandle<ReadHandle>(FailedWith(why, errno));
    }
    FILE* f = StreamOver(file, "rb", why);
    if (f == nullptr) return nullptr;
    return PlainFileReader(f, why);
  }

  std::unique_ptr<WriteHandle> CreateFresh(const char* name, FileError* why) override {
    // O_EXCL with O_NOFOLLOW: whatever stands under the name, a link that
    // leads nowhere included, makes the open fail.
    Descriptor file(
        open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.get() < 0) return NoHandle<WriteHandle>(FailedWith(why, errno));
    return DescriptorWriter(file.release());
  }

  std::unique_ptr<WriteHandle> OpenToOverwrite(const char* name, unsigned long long size,
                                               const FileId* must_be, FileError* why) override {
    // Never waiting: a pipe swapped in under the name would hold the caller.
    Descriptor file(open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return NoHandle<WriteHandle>(FailedWith(why, errno));
    struct stat st;
    if (fstat(file.get(), &st) != 0) return NoHandle<WriteHandle>(FailedWith(why, errno));
    if (must_be != nullptr && !(IdOf(st) == *must_be)) {
      return NoHandle<WriteHandle>(FailedSaying(why, "not the file that was read"));
    }
    int flags = fcntl(file.get(), F_GETFL);
    if (flags == -1 || fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) == -1) {
      return NoHandle<WriteHandle>(FailedWith(why, errno));
    }
    // A refused reservation sets why->no_room, from its code.
    if (!ReserveRoom(file.get(), size)) return NoHandle<WriteHandle>(FailedWith(why, errno));
    return DescriptorWriter(file.release());
  }

  FileStat Stat(const char* name, Links links) override {
    struct stat st;
    FileStat out;
    if ((links == Links::kFollow ? stat(name, &st) : lstat(name, &st)) != 0) {
      // A link that leads nowhere leads to nothing.
      out.kind = errno == ENOENT || errno == ENOTDIR ? Kind::kNone : Kind::kUnknown;
      return out;
    }
    out.kind = S_ISREG(st.st_mode)   ? Kind::kPlainFile
               : S_ISDIR(st.st_mode) ? Kind::kFolder
               : S_ISLNK(st.st_mode) ? Kind::kLink
                                     : Kind::kOther;
    out.size = static_cast<unsigned long long>(st.st_size);
    out.names = static_cast<unsigned long>(st.st_nlink);
    out.users_own = st.st_uid == geteuid();
    out.id = IdOf(st);
    return out;
  }

  bool MayWrite(const char* name) override {
    // A file that no one may write is refused by its mode, whoever asks:
    // root could open it for writing all the same.
    struct stat st;
    if (stat(name, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return false;
    // Not blocking: a pipe under the name must not hold the caller up here.
    Descriptor file(open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return file.get() >= 0 || errno == ENOENT;
  }

  std::string CurrentFolder() override {
    std::string path(4096, '\0');
    if (getcwd(path.data(), path.size()) == nullptr) return std::string();
    path.resize(strlen(path.c_str()));
    return path;
  }

  bool HasEntrySpelled(const char* name) override {
    // Names are looked up as they are spelled.
    struct stat st;
    return lstat(name, &st) == 0;
  }

  bool SyncFolder(FileError* why) override { return SyncCurrentFolder(why); }

  bool RenameNoReplace(const char* from, const char* to, FileError* why) override {
    // A move of the file onto a second name of its own replaces nothing.
    if (SameFile(*this, from, to, Links::kAsThemselves)) {
      return rename(from, to) == 0 || FailedWith(why, errno);
    }
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    // One step: the kernel refuses with EEXIST if to exists, however late it
    // appeared. File systems without the flag answer EINVAL, old kernels
    // ENOSYS; only then is the rename made with a link.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return FailedWith(why, errno);
#endif
    return RenameByLink(from, to) || FailedWith(why, errno);
  }

  bool ReplaceInOneStep(const char* from, const char* to, FileError* why) override {
    struct stat st, own;
    // from takes over to's permissions, as a write over to's content would
    // keep them; a rename refused gives from its own back.
    bool had_own = stat(from, &own) == 0;
    if (stat(to, &st) == 0) chmod(from, st.st_mode & 07777);
    if (rename(from, to) != 0) {
      int refused = errno;
      if (had_own) chmod(from, own.st_mode & 07777);
      return FailedWith(why, refused);
    }
    return true;
  }

  bool Remove(const char* name, FileError* why) override {
    return remove(name) == 0 || FailedWith(why, errno);
  }

  bool RemoveIfStill(const char* name, const FileId& id, FileError* why) override {
    // Opened as itself (a pipe may stand there), checked through the
    // descriptor, and its identity compared with the name's again just
    // before the unlink: Linux has no unlink of a descriptor, so only the
    // moment between that last look and the unlink is left open.
    Descriptor file(OpenToLookAt(name));
    struct stat st, now;
    if (file.get() < 0 || fstat(file.get(), &st) != 0) return FailedWith(why, errno);
    if (!S_ISREG(st.st_mode) || !(IdOf(st) == id) || lstat(name, &now) != 0 || !(IdOf(now) == id)) {
      return FailedSaying(why, "not the file that was looked at");
    }
    return unlink(name) == 0 || FailedWith(why, errno);
  }

  Locking LockFile(const char* name, std::unique_ptr<FileLock>* held, FileId* locked,
                   FileError* why) override {
    // Open for writing where it may be, for a write lock; else for reading,
    // with a read lock, which still meets every write lock. Never waiting:
    // a pipe may stand there.
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool writable = true;
    auto lock = std::make_unique<LockedFile>(open(name, O_RDWR | kFlags));
    if (lock->file.get() < 0) {
      writable = false;
      lock = std::make_unique<LockedFile>(open(name, O_RDONLY | kFlags));
    }
    struct stat st;
    if (lock->file.get() < 0 || fstat(lock->file.get(), &st) != 0) {
      FailedWith(why, errno);
      return Locking::kNotOpened;
    }
    if (!S_ISREG(st.st_mode)) {
      FailedSaying(why, "not a plain file");
      return Locking::kNotOpened;
    }
    Locking taken = LockByte(lock->file.get(), writable);
    if (taken == Locking::kUnavailable) FailedWith(why, errno);
    if (taken != Locking::kTaken) return taken;
    *locked = IdOf(st);
    *held = std::move(lock);
    return Locking::kTaken;
  }
};

}  // namespace

bool RenameByLink(const char* from, const char* to) {
  // link fails with EEXIST where to exists, and the old name goes only once
  // the new one stands: a first link that fails, whatever the reason, is a
  // rename refused, with nothing changed.
  if (link(from, to) != 0) return false;
  if (unlink(from) != 0) {
    // The refusal is unlink's: errno stays its code, whatever the undoing
    // meets.
    int refused = errno;
    (void)unlink(to);
    errno = refused;
    return false;
  }
  return true;
}

// No POSIX system refuses a rename over a file that is held open: nothing
// to try again.
std::unique_ptr<FileSystem> SystemFileSystem(const HeldFileRetries& /*retries*/) {
  return std::make_unique<PosixFileSystem>();
}

void MakeOversizeWritesFail() {
  // Ignored, SIGXFSZ gives way to EFBIG from the write that crosses the
  // limit.
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace ellfoci

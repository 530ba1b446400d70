// Every operation on files and folders, behind one seam.
//
// A caller opens, renames and removes files only through a FileSystem. The
// process hands in the system's own (SystemFileSystem); tests hand in one
// in memory, whose power they can cut, or one that makes chosen operations
// fail, so that each failure path is tried on both builds. Names are
// relative to the current folder.
//
// Layer: files, a floor of its own; includes nothing outside it.
#ifndef ELLFOCI_FILES_FILE_SYSTEM_H_
#define ELLFOCI_FILES_FILE_SYSTEM_H_

#include <memory>
#include <string>
#include <vector>

#include "files/file_handle.h"

namespace ellfoci {

// Whether a name that is a symbolic link stands for what it leads to (as
// for opening it) or for the link itself (as for renaming it).
enum class Links { kFollow, kAsThemselves };

// How a try to lock a file (LockFile) ended.
enum class Locking {
  kTaken,          // held until released
  kHeldElsewhere,  // another lock holds it: of another process, or another of this one
  kNotOpened,      // nothing that opens as a plain file stands under the name
  kUnavailable,    // the system gives no lock for this file; nothing held
};

// What kind of thing stands under a name.
enum class Kind {
  kNone,       // nothing: the name is free
  kPlainFile,  // a file of data
  kFolder,
  kLink,     // a symbolic link, or (Windows) a file whose final path leads out of the folder
  kOther,    // a pipe, a socket, a device
  kUnknown,  // the system would not tell (no leave to look, say)
};

// Who a file is: two names of one identity are one file.
struct FileId {
  unsigned long long volume = 0;
  unsigned long long index = 0;
  bool operator==(const FileId& other) const {
    return volume == other.volume && index == other.index;
  }
};

// What Stat tells of what stands under a name. Beyond the kind, the fields
// hold only for something that stands there.
struct FileStat {
  Kind kind = Kind::kNone;
  unsigned long long size = 0;  // in bytes
  unsigned long names = 0;      // how many names the file has (hard links)
  bool users_own = false;       // the process's own user owns it (Windows: always)
  // (Windows) its final path leads out of the folder: a link of the system
  // Wine works on, which Windows sees as a plain file.
  bool outside_folder = false;
  FileId id;

  // Whether something stands there that the system told of.
  bool exists() const { return kind != Kind::kNone && kind != Kind::kUnknown; }
};

// A lock on a file, held for as long as this object lives.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Each operation that can fail says why in *why, where why is given (it
  // may be null): the system's code and words, and for a write whether it
  // lacked room.
  //
  // Opens name for reading, in binary mode, links followed, without ever
  // waiting on what stands there. Null for a name that does not open and
  // for anything but a plain file: a folder, a pipe, a socket, a device.
  virtual std::unique_ptr<ReadHandle> OpenToRead(const char* name, FileError* why) = 0;
  // Makes a new plain file under name and opens it for writing, never
  // through a link and never over anything that stands there: null where
  // anything does, or the file cannot be made.
  virtual std::unique_ptr<WriteHandle> CreateFresh(const char* name, FileError* why) = 0;
  // Opens the existing name for writing over its content from the start,
  // without emptying it first, after making sure the disk has room for
  // `size` bytes there. What is written replaces the content, and the file
  // ends where the writing ended once it is cut (Cut). With must_be, only
  // the file of that identity, as the opened handle tells it: a file
  // swapped in under the name, or reached through a link, is not opened.
  // Null, with the file unchanged, where it does not open, is another file
  // or the disk lacks the room (why->no_room).
  virtual std::unique_ptr<WriteHandle> OpenToOverwrite(const char* name, unsigned long long size,
                                                       const FileId* must_be, FileError* why) = 0;

  // What stands under name: the link itself, or what it leads to.
  virtual FileStat Stat(const char* name, Links links) = 0;
  // Whether name may be written, asked as a copy would open it but without
  // emptying it: a file whose mode or attribute says read-only is refused
  // whoever asks. A missing file is no refusal, nor is another program's
  // hold on it that may end (a sharing violation on Windows).
  [[nodiscard]] virtual bool MayWrite(const char* name) = 0;
  // Whether the folder holds an entry spelled exactly as name: where names
  // ignore case, "data.txt" opens "DATA.TXT" too, but only one of
  // them is its stored name.
  [[nodiscard]] virtual bool HasEntrySpelled(const char* name) = 0;
  // Takes the current folder's entries to the disk: the names made,
  // renamed and removed so far stand after a power cut. A file's own Sync
  // takes its bytes there, not its name. False where the disk refused;
  // true where the system needs no such step (Windows, whose renames write
  // through and whose file flushes take their names along) or has none for
  // this file system.
  [[nodiscard]] virtual bool SyncFolder(FileError* why) = 0;

  // Renames from to to unless something already stands under to, in one
  // step: a file that appears under to meanwhile is never replaced. A to
  // that is from itself under a second name is no other file. Returns
  // whether it renamed.
  [[nodiscard]] virtual bool RenameNoReplace(const char* from, const char* to, FileError* why) = 0;
  // Renames the plain file from over the plain file to (or to no file) in
  // one step: afterwards to is from's content, before it is its own, and
  // after a SyncFolder that holds across a power cut too. to keeps its
  // permissions. False, with nothing changed, where the system refuses.
  [[nodiscard]] virtual bool ReplaceInOneStep(const char* from, const char* to, FileError* why) = 0;
  // Removes the file name; whether it did.
  [[nodiscard]] virtual bool Remove(const char* name, FileError* why) = 0;
  // Removes the plain file under name only if it is still the file `id`
  // (as Stat told it, the name taken as itself): a file swapped in under
  // the name since is not removed. A read-only file goes too. Whether it
  // removed it.
  [[nodiscard]] virtual bool RemoveIfStill(const char* name, const FileId& id, FileError* why) = 0;

  // Locks the file under name (links followed, never waiting on what
  // stands there, only a plain file) for this process alone: an exclusive
  // lock on one byte far past any end a file has, so that no read or write
  // of the file meets it, and every process that locks the same file, by
  // any path, natively or under Wine (whose server takes the system's lock
  // for it) or through a network folder, meets it. The lock stays with the
  // file, not the name: a rename keeps it, and a file renamed over the name
  // brings its own. It goes when *held goes, or when the process ends
  // however it ends, and leaves nothing on the disk. Takes no lock that is
  // held, by another process or another lock of this one; waits for none.
  // Says how the try ended; *held, and *locked (the identity of the file
  // locked, as its handle tells it), are set only when kTaken; *why says
  // why, where given, when kNotOpened or kUnavailable.
  [[nodiscard]] virtual Locking LockFile(const char* name, std::unique_ptr<FileLock>* held,
                                         FileId* locked, FileError* why) = 0;

  // The current folder's full path, as the system spells it; "" where it
  // cannot tell (a file system of a test's, a folder whose path is gone).
  virtual std::string CurrentFolder() { return std::string(); }

  // Names the step of the caller's work that the operations after it
  // belong to, for a file system that tells operations by their step, as a
  // test's does; the system's own has no use for it.
  virtual void BeginStep(const char* step) { (void)step; }
};

// How often, and after which pauses, a ReplaceInOneStep that another
// program's open of the target refuses is tried again (Windows renames
// nothing over a file that is held open; the POSIX systems never refuse
// for that): the pause before each try, in milliseconds, the first try's
// included. Empty: one try.
struct HeldFileRetries {
  std::vector<unsigned> pauses_ms;
};

// A file system of the system this program was built for.
std::unique_ptr<FileSystem> SystemFileSystem(const HeldFileRetries& retries = HeldFileRetries());

// Whether both names exist and lead to one file.
[[nodiscard]] bool SameFile(FileSystem& fs, const char* a, const char* b, Links links);

// Fills *why, where given, with words of a file system's own, where the
// system itself gave no code (code 0); false, for a caller to return.
bool FailedSaying(FileError* why, const char* text, bool no_room = false);

// No handle, once *why has been filled: what an open that failed returns.
template <typename Opened>
std::unique_ptr<Opened> NoHandle(bool /* failed */) {
  return nullptr;
}

// Makes a write past the process's file size limit fail as a full disk
// does, rather than end the process (POSIX: SIGXFSZ is ignored). For main,
// once, before any file is written.
void MakeOversizeWritesFail();

}  // namespace ellfoci

#endif  // ELLFOCI_FILES_FILE_SYSTEM_H_

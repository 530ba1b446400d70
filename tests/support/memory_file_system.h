// A file system wholly in memory, for the tests of what a run does to its
// files, power cuts among them.
//
// One folder, the current one: names are plain names, no paths. Its files
// are inodes (their bytes, a read-only flag, an identity)
// that the folder's entries name; a folder can stand under a name too. The
// folder is a shared object: two MemoryFileSystem over one folder are two
// processes in it, and meet each other's locks.
//
// Every operation made through a MemoryFileSystem is logged in order with
// its names ("create JWC_TEMP.$$$", "write JWC_TEMP.$$$", "replace
// JWC_TEMP.$$$ JWC_TEMP.TXT", ...), so a test can tell the order of a run's
// steps and cut the power after any one of them.
//
// What reaches the disk, and when (the rule a power cut goes by):
//   - a file's bytes and its size, with its handle's Sync; a Write hands its
//     bytes to the system at once, as an unbuffered write does, so that
//     whatever a run has written may have reached the system's cache;
//   - the folder's entries (CreateFresh, RenameNoReplace, ReplaceInOneStep,
//     Remove, RemoveIfStill change them), only with SyncFolder: as POSIX has
//     it, a file's Sync does not take its name to the disk, nor does a
//     rename go there by itself.
// At a power cut, what was only handed to the system is lost or kept as the
// test chooses (Survivors): the folder's entries all or none, and for each
// file on its own its unsynced bytes all, none, its new size without its
// data (zeros where the bytes did not reach the disk), or all but a torn
// last write, of which only the first half is kept.
#ifndef ELLFOCI_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
#define ELLFOCI_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/file_system.h"

namespace ellfoci {

// How the folder's names compare.
enum class Names {
  kExact,       // as spelled (Linux)
  kIgnoreCase,  // case ignored, the stored spelling kept (Windows)
  // Case ignored, and a rename that changes only the case reports success
  // but keeps the stored spelling (Wine).
  kIgnoreCaseRenameKeepsCase,
};

// What a power cut leaves of one file's bytes that were only handed to the
// system.
enum class Kept {
  kNone,      // the bytes and the size as they were last synced
  kAll,       // everything, as after a kill
  kSizeOnly,  // the new size, with zeros where the bytes did not reach the disk
  kTorn,      // everything but the second half of the latest write
};

// What a power cut leaves of what was only handed to the system.
struct Survivors {
  bool entries = false;      // the folder's entries as the system had them
  Kept bytes = Kept::kNone;  // of every file's bytes, unless `files` names it
  // Of the files of these names (as the system named them at the cut).
  std::vector<std::pair<std::string, Kept>> files = {};
};

// The folder's state, shared by the file systems over it and the handles
// they open.
struct MemoryFolder;
// One file system's log and its cut, shared with the handles it opens.
struct MemoryProcess;

class MemoryFileSystem : public FileSystem {
 public:
  // Over a new, empty folder whose names compare as `names`.
  explicit MemoryFileSystem(Names names = Names::kExact);
  // Over the folder of `other`, with a log of its own: another process
  // there.
  static std::unique_ptr<MemoryFileSystem> InFolderOf(const MemoryFileSystem& other);
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // Set-up and inspection, as the user does them, outside any run: not
  // logged, straight on the disk, whether the power is on or not.
  //
  // Makes `name` a plain file that holds bytes, in place of what stood
  // there (under any spelling).
  void PutFile(const std::string& name, const std::string& bytes);
  // Makes `name` a folder, in place of what stood there.
  void PutFolder(const std::string& name);
  // Makes `name`, which must be free, a second name of the file `existing`;
  // whether it did.
  bool PutSecondName(const std::string& existing, const std::string& name);
  // Makes the file `name` one that may not be written, or may again.
  void SetReadOnly(const std::string& name, bool read_only);
  // Whether the file `name` is one that may not be written.
  bool IsReadOnly(const std::string& name) const;
  // Limits the bytes all the folder's files may take together, the room
  // OpenToOverwrite makes sure of included.
  void SetRoom(unsigned long long bytes);
  // The bytes of the plain file `name` as the system holds them, or "-"
  // where no plain file stands there.
  std::string Contents(const std::string& name) const;
  // The names of the files whose bytes or size the disk does not hold as
  // the system does: those a power cut can leave in more than one way.
  std::vector<std::string> UnsyncedFiles() const;
  // The names of the folder as they are stored, sorted.
  std::vector<std::string> StoredNames() const;
  // Everything the folder holds, one line a name, sorted: the stored name,
  // its kind, the read-only flag, the bytes. Two listings are
  // equal only where nothing in the folder differs.
  std::string Listing() const;

  // The operations made through this file system, in order.
  const std::vector<std::string>& log() const;
  // Cuts the power right after the nth operation logged (counted from 1,
  // over the whole log; 0: never): that one is done, and nothing after it
  // is, through any file system over the folder, until PowerCut.
  void CutPowerAfter(size_t nth);
  // Whether the power is on.
  bool powered() const;
  // The power goes and comes back: everything that had not reached the
  // disk is gone, but for what `survivors` keeps; open handles fail from
  // now on, and no lock is held. Anything written after a cut
  // (CutPowerAfter) is lost in any case.
  void PowerCut(Survivors survivors = {});

  std::unique_ptr<ReadHandle> OpenToRead(const char* name, FileError* why) override;
  std::unique_ptr<WriteHandle> CreateFresh(const char* name, FileError* why) override;
  std::unique_ptr<WriteHandle> OpenToOverwrite(const char* name, unsigned long long size,
                                               const FileId* must_be, FileError* why) override;
  FileStat Stat(const char* name, Links links) override;
  bool MayWrite(const char* name) override;
  bool HasEntrySpelled(const char* name) override;
  bool SyncFolder(FileError* why) override;
  bool RenameNoReplace(const char* from, const char* to, FileError* why) override;
  bool ReplaceInOneStep(const char* from, const char* to, FileError* why) override;
  bool Remove(const char* name, FileError* why) override;
  bool RemoveIfStill(const char* name, const FileId& id, FileError* why) override;
  Locking LockFile(const char* name, std::unique_ptr<FileLock>* held, FileId* locked,
                   FileError* why) override;

 private:
  explicit MemoryFileSystem(std::shared_ptr<MemoryFolder> folder);

  std::shared_ptr<MemoryFolder> folder_;
  std::shared_ptr<MemoryProcess> process_;
};

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_

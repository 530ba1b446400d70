// The memory file system: inodes, the folder's entries as the system and as
// the disk hold them, handles, the log and the power.
#include "support/memory_file_system.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace ellfoci {

// A file or a folder, whatever names it.
struct MemoryInode {
  Kind kind = Kind::kPlainFile;
  std::string bytes;    // as the system holds them
  std::string on_disk;  // as the disk holds them
  bool read_only = false;
  unsigned long long reserved = 0;  // room made sure of for a write over it
  // The latest write since the last sync or cut, for a power cut that tears
  // it: where it began, how long it was, and the size and bytes it wrote
  // over. `torn` is false where there is none.
  bool torn = false;
  size_t last_at = 0, last_n = 0, size_before = 0;
  std::string bytes_before;
};

// Stored name -> index into the folder's inodes.
using MemoryEntries = std::map<std::string, size_t>;

struct MemoryFolder {
  Names names = Names::kExact;
  std::vector<MemoryInode> inodes;  // never shrinks: an index stays an identity
  MemoryEntries entries;            // as the system has them
  MemoryEntries on_disk;            // as the disk has them
  unsigned long long room = ~0ull;
  bool powered = true;
  unsigned boot = 0;                 // one more at each power cut: older handles fail
  std::map<size_t, unsigned> locks;  // inode -> the token of the lock held on it
  unsigned locks_given = 0;
};

struct MemoryProcess {
  std::vector<std::string> log;
  size_t cut_after = 0;
};

namespace {

constexpr unsigned long long kVolume = 1;

FileId IdOf(size_t inode) {
  FileId id;
  id.volume = kVolume;
  id.index = inode + 1;
  return id;
}

bool SameName(Names names, const std::string& a, const std::string& b) {
  if (names == Names::kExact) return a == b;
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The stored name in entries that `name` finds, or "" where none does.
std::string Found(const MemoryEntries& entries, Names names, const std::string& name) {
  if (entries.count(name) != 0) return name;
  for (const auto& entry : entries) {
    if (SameName(names, entry.first, name)) return entry.first;
  }
  return "";
}

std::string Found(const MemoryFolder& f, const std::string& name) {
  return Found(f.entries, f.names, name);
}

// The inode that `name` finds, or null; only until the next inode is made.
MemoryInode* InodeUnder(MemoryFolder& f, const std::string& name) {
  std::string stored = Found(f, name);
  return stored.empty() ? nullptr : &f.inodes[f.entries.at(stored)];
}

unsigned long long Cost(const MemoryInode& inode, unsigned long long size) {
  return std::max(size, inode.reserved);
}

// Whether the folder has room for the inode `at` to take `size` bytes.
bool Fits(const MemoryFolder& f, size_t at, unsigned long long size) {
  std::set<size_t> named;
  for (const auto& entry : f.entries) named.insert(entry.second);
  unsigned long long taken = 0;
  for (size_t i : named) {
    if (i != at) taken += Cost(f.inodes[i], f.inodes[i].bytes.size());
  }
  unsigned long long wanted = Cost(f.inodes[at], size);
  return taken <= f.room && wanted <= f.room - taken;
}

// Logs an operation that was made, as `done` says it ended; the power goes
// right after it where the process was told so. Returns done.
bool Logged(MemoryProcess& p, MemoryFolder& f, const std::string& op, bool done) {
  p.log.push_back(done ? op : op + " refused");
  if (p.log.size() == p.cut_after) f.powered = false;
  return done;
}

// Removes what stands under name, under any spelling, on the system and on
// the disk alike.
void Clear(MemoryFolder& f, const std::string& name) {
  for (MemoryEntries* entries : {&f.entries, &f.on_disk}) {
    std::string stored = Found(*entries, f.names, name);
    if (!stored.empty()) entries->erase(stored);
  }
}

// Puts a new inode under name, on the system and on the disk alike.
void Put(MemoryFolder& f, const std::string& name, MemoryInode inode) {
  Clear(f, name);
  f.inodes.push_back(std::move(inode));
  f.entries[name] = f.on_disk[name] = f.inodes.size() - 1;
}

// Whether an operation went through; where it did not, *why (where given)
// says so in the file system's own words.
bool Told(FileError* why, bool done) { return done || FailedSaying(why, "refused"); }

// An open file, with what both roles of handle do to it.
class MemoryHandle {
 public:
  MemoryHandle(std::shared_ptr<MemoryFolder> folder, std::shared_ptr<MemoryProcess> process,
               std::string name, size_t inode, bool writes)
      : folder_(std::move(folder)),
        process_(std::move(process)),
        name_(std::move(name)),
        inode_(inode),
        boot_(folder_->boot),
        writes_(writes) {}

  bool Read(char* buf, size_t capacity, size_t* got) {
    *got = 0;
    if (!Live() || writes_) return false;
    const std::string& bytes = folder_->inodes[inode_].bytes;
    if (at_ < bytes.size()) {
      *got = std::min(capacity, bytes.size() - at_);
      memcpy(buf, bytes.data() + at_, *got);
      at_ += *got;
    }
    return true;
  }
  bool Rewind() {
    if (!Live()) return false;
    at_ = 0;
    return true;
  }
  bool Write(const char* bytes, size_t n) {
    if (!Live()) return false;
    return Logged(*process_, *folder_, "write " + name_, writes_ && WriteHere(bytes, n));
  }
  bool Flush() {
    if (!Live()) return false;
    return Logged(*process_, *folder_, "flush " + name_, true);
  }
  bool Cut() {
    if (!Live()) return false;
    MemoryInode& inode = folder_->inodes[inode_];
    if (writes_ && at_ < inode.bytes.size()) {
      inode.bytes.resize(at_);
      inode.torn = false;
    }
    return Logged(*process_, *folder_, "cut " + name_, writes_);
  }
  bool Sync() {
    if (!Live()) return false;
    MemoryInode& inode = folder_->inodes[inode_];
    inode.on_disk = inode.bytes;
    inode.torn = false;
    return Logged(*process_, *folder_, "sync " + name_, true);
  }
  bool Close() {
    bool live = Live();
    closed_ = true;
    return live && Logged(*process_, *folder_, "close " + name_, true);
  }

 private:
  // Whether the handle still reaches its file: not closed, the power on,
  // and no power cut since it was opened.
  bool Live() const { return !closed_ && folder_->powered && folder_->boot == boot_; }

  // Writes n bytes at the handle's place, or none where the room lacks.
  bool WriteHere(const char* bytes, size_t n) {
    MemoryInode& inode = folder_->inodes[inode_];
    std::string& content = inode.bytes;
    size_t end = at_ + n;
    if (!Fits(*folder_, inode_, std::max(content.size(), end))) return false;
    inode.torn = true;
    inode.last_at = at_;
    inode.last_n = n;
    inode.size_before = content.size();
    inode.bytes_before = at_ < content.size() ? content.substr(at_, n) : std::string();
    if (content.size() < end) content.resize(end);
    content.replace(at_, n, bytes, n);
    at_ = end;
    return true;
  }

  std::shared_ptr<MemoryFolder> folder_;
  std::shared_ptr<MemoryProcess> process_;
  std::string name_;  // as the opener spelled it, for the log
  size_t inode_;
  unsigned boot_;
  bool writes_;
  size_t at_ = 0;
  bool closed_ = false;
};

// A handle of each role over an open file in memory.
class MemoryReadHandle : public ReadHandle {
 public:
  explicit MemoryReadHandle(MemoryHandle open) : open_(std::move(open)) {}
  bool Read(char* buf, size_t capacity, size_t* got) override {
    return open_.Read(buf, capacity, got);
  }
  bool Rewind() override { return open_.Rewind(); }
  bool Close() override { return open_.Close(); }

 private:
  MemoryHandle open_;
};

class MemoryWriteHandle : public WriteHandle {
 public:
  explicit MemoryWriteHandle(MemoryHandle open) : open_(std::move(open)) {}
  bool Write(const char* bytes, size_t n) override { return open_.Write(bytes, n); }
  bool Flush() override { return open_.Flush(); }
  bool Cut() override { return open_.Cut(); }
  bool Sync() override { return open_.Sync(); }
  bool Close() override { return open_.Close(); }

 private:
  MemoryHandle open_;
};

// The lock of one file, let go when it goes unless a power cut has let go
// of it already.
class MemoryLock : public FileLock {
 public:
  MemoryLock(std::shared_ptr<MemoryFolder> folder, size_t inode, unsigned token)
      : folder_(std::move(folder)), inode_(inode), token_(token) {}
  ~MemoryLock() override {
    auto held = folder_->locks.find(inode_);
    if (held != folder_->locks.end() && held->second == token_) folder_->locks.erase(held);
  }

 private:
  std::shared_ptr<MemoryFolder> folder_;
  size_t inode_;
  unsigned token_;
};

// What a power cut leaves of the bytes of inode, as kept says.
std::string BytesAfterACut(const MemoryInode& inode, Kept kept) {
  switch (kept) {
    case Kept::kNone:
      return inode.on_disk;
    case Kept::kAll:
      break;
    case Kept::kSizeOnly: {
      // The size reached the disk, the data did not: what the disk held,
      // cut or padded with zeros to the new size.
      std::string bytes = inode.on_disk;
      bytes.resize(inode.bytes.size(), '\0');
      return bytes;
    }
    case Kept::kTorn: {
      if (!inode.torn) break;
      // The second half of the latest write never got there: the bytes it
      // wrote over are back, and the file ends no later than its first half
      // made it.
      std::string bytes = inode.bytes;
      size_t kept_n = inode.last_n / 2;
      size_t from = inode.last_at + kept_n, to = inode.last_at + inode.last_n;
      for (size_t i = from; i < to && i < inode.size_before; i++) {
        bytes[i] = inode.bytes_before[i - inode.last_at];
      }
      bytes.resize(std::max(inode.size_before, from));
      return bytes;
    }
  }
  return inode.bytes;
}

}  // namespace

MemoryFileSystem::MemoryFileSystem(Names names)
    : MemoryFileSystem(std::make_shared<MemoryFolder>()) {
  folder_->names = names;
}

MemoryFileSystem::MemoryFileSystem(std::shared_ptr<MemoryFolder> folder)
    : folder_(std::move(folder)), process_(std::make_shared<MemoryProcess>()) {}

MemoryFileSystem::~MemoryFileSystem() = default;

std::unique_ptr<MemoryFileSystem> MemoryFileSystem::InFolderOf(const MemoryFileSystem& other) {
  return std::unique_ptr<MemoryFileSystem>(new MemoryFileSystem(other.folder_));
}

void MemoryFileSystem::PutFile(const std::string& name, const std::string& bytes) {
  MemoryInode inode;
  inode.bytes = inode.on_disk = bytes;
  Put(*folder_, name, std::move(inode));
}

void MemoryFileSystem::PutFolder(const std::string& name) {
  MemoryInode inode;
  inode.kind = Kind::kFolder;
  Put(*folder_, name, std::move(inode));
}

bool MemoryFileSystem::PutSecondName(const std::string& existing, const std::string& name) {
  std::string stored = Found(*folder_, existing);
  if (stored.empty() || !Found(*folder_, name).empty()) return false;
  folder_->entries[name] = folder_->on_disk[name] = folder_->entries.at(stored);
  return true;
}

void MemoryFileSystem::SetReadOnly(const std::string& name, bool read_only) {
  if (MemoryInode* inode = InodeUnder(*folder_, name)) inode->read_only = read_only;
}

bool MemoryFileSystem::IsReadOnly(const std::string& name) const {
  const MemoryInode* inode = InodeUnder(*folder_, name);
  return inode != nullptr && inode->read_only;
}

void MemoryFileSystem::SetRoom(unsigned long long bytes) { folder_->room = bytes; }

std::string MemoryFileSystem::Contents(const std::string& name) const {
  const MemoryInode* inode = InodeUnder(*folder_, name);
  return inode != nullptr && inode->kind == Kind::kPlainFile ? inode->bytes : "-";
}

std::vector<std::string> MemoryFileSystem::UnsyncedFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : folder_->entries) {
    const MemoryInode& inode = folder_->inodes[entry.second];
    if (inode.bytes != inode.on_disk) names.push_back(entry.first);
  }
  return names;
}

std::vector<std::string> MemoryFileSystem::StoredNames() const {
  std::vector<std::string> names;
  for (const auto& entry : folder_->entries) names.push_back(entry.first);
  return names;
}

std::string MemoryFileSystem::Listing() const {
  std::string listing;
  for (const auto& entry : folder_->entries) {
    const MemoryInode& inode = folder_->inodes[entry.second];
    listing += entry.first + (inode.kind == Kind::kFolder ? " folder" : " file");
    if (inode.read_only) listing += " read-only";
    listing += ": " + inode.bytes + "\n";
  }
  return listing;
}

const std::vector<std::string>& MemoryFileSystem::log() const { return process_->log; }

void MemoryFileSystem::CutPowerAfter(size_t nth) { process_->cut_after = nth; }

bool MemoryFileSystem::powered() const { return folder_->powered; }

void MemoryFileSystem::PowerCut(Survivors survivors) {
  MemoryFolder& f = *folder_;
  // Each file's end is told by the names it had on the system at the cut.
  std::vector<Kept> kept(f.inodes.size(), survivors.bytes);
  for (const auto& [name, end] : survivors.files) {
    std::string stored = Found(f, name);
    if (!stored.empty()) kept[f.entries.at(stored)] = end;
  }
  if (survivors.entries) {
    f.on_disk = f.entries;
  } else {
    f.entries = f.on_disk;
  }
  for (size_t i = 0; i < f.inodes.size(); i++) {
    MemoryInode& inode = f.inodes[i];
    inode.bytes = inode.on_disk = BytesAfterACut(inode, kept[i]);
    inode.torn = false;
    inode.reserved = 0;
  }
  f.powered = true;
  f.boot++;
  // The processes that held locks are gone with the power.
  f.locks.clear();
}

std::unique_ptr<ReadHandle> MemoryFileSystem::OpenToRead(const char* name, FileError* why) {
  if (!folder_->powered) return NoHandle<ReadHandle>(FailedSaying(why, "the power is off"));
  std::string stored = Found(*folder_, name);
  bool plain =
      !stored.empty() && folder_->inodes[folder_->entries.at(stored)].kind == Kind::kPlainFile;
  if (!Logged(*process_, *folder_, std::string("open ") + name, plain)) {
    return NoHandle<ReadHandle>(
        FailedSaying(why, stored.empty() ? "no such file" : "not a plain file"));
  }
  return std::make_unique<MemoryReadHandle>(
      MemoryHandle(folder_, process_, name, folder_->entries.at(stored), false));
}

std::unique_ptr<WriteHandle> MemoryFileSystem::CreateFresh(const char* name, FileError* why) {
  if (!folder_->powered) return NoHandle<WriteHandle>(FailedSaying(why, "the power is off"));
  bool free = Found(*folder_, name).empty();
  if (free) {
    // Only the system has the new entry: a power cut before the folder is
    // made durable takes it away again.
    folder_->inodes.emplace_back();
    folder_->entries[name] = folder_->inodes.size() - 1;
  }
  if (!Logged(*process_, *folder_, std::string("create ") + name, free)) {
    return NoHandle<WriteHandle>(FailedSaying(why, "the name is taken"));
  }
  return std::make_unique<MemoryWriteHandle>(
      MemoryHandle(folder_, process_, name, folder_->inodes.size() - 1, true));
}

std::unique_ptr<WriteHandle> MemoryFileSystem::OpenToOverwrite(const char* name,
                                                               unsigned long long size,
                                                               const FileId* must_be,
                                                               FileError* why) {
  if (!folder_->powered) return NoHandle<WriteHandle>(FailedSaying(why, "the power is off"));
  std::string stored = Found(*folder_, name);
  size_t at = stored.empty() ? 0 : folder_->entries.at(stored);
  const MemoryInode* inode = stored.empty() ? nullptr : &folder_->inodes[at];
  bool opens = inode != nullptr && inode->kind == Kind::kPlainFile && !inode->read_only &&
               (must_be == nullptr || IdOf(at) == *must_be);
  bool no_room =
      opens && !Fits(*folder_, at, std::max<unsigned long long>(size, inode->bytes.size()));
  bool open = opens && !no_room;
  if (open) folder_->inodes[at].reserved = std::max(folder_->inodes[at].reserved, size);
  if (!Logged(*process_, *folder_, std::string("overwrite ") + name, open)) {
    return NoHandle<WriteHandle>(FailedSaying(why, no_room ? "no room" : "does not open", no_room));
  }
  return std::make_unique<MemoryWriteHandle>(MemoryHandle(folder_, process_, name, at, true));
}

FileStat MemoryFileSystem::Stat(const char* name, Links) {
  FileStat st;
  if (!folder_->powered) {
    st.kind = Kind::kUnknown;
    return st;
  }
  std::string stored = Found(*folder_, name);
  if (stored.empty()) return st;
  size_t at = folder_->entries.at(stored);
  const MemoryInode& inode = folder_->inodes[at];
  st.kind = inode.kind;
  st.size = inode.kind == Kind::kPlainFile ? inode.bytes.size() : 0;
  for (const auto& entry : folder_->entries) st.names += entry.second == at ? 1 : 0;
  st.users_own = true;
  st.id = IdOf(at);
  return st;
}

bool MemoryFileSystem::MayWrite(const char* name) {
  if (!folder_->powered) return false;
  const MemoryInode* inode = InodeUnder(*folder_, name);
  return inode == nullptr || (inode->kind == Kind::kPlainFile && !inode->read_only);
}

bool MemoryFileSystem::HasEntrySpelled(const char* name) {
  return folder_->powered && folder_->entries.count(name) != 0;
}

bool MemoryFileSystem::SyncFolder(FileError* why) {
  if (!folder_->powered) return Told(why, false);
  folder_->on_disk = folder_->entries;
  return Told(why, Logged(*process_, *folder_, "sync folder", true));
}

bool MemoryFileSystem::RenameNoReplace(const char* from, const char* to, FileError* why) {
  if (!folder_->powered) return Told(why, false);
  MemoryFolder& f = *folder_;
  const std::string op = std::string("rename ") + from + " " + to;
  std::string source = Found(f, from);
  if (source.empty()) return Told(why, Logged(*process_, f, op, false));
  std::string target = Found(f, to);
  size_t at = f.entries.at(source);
  bool same_entry = target == source;
  if (target.empty() || (same_entry && f.names != Names::kIgnoreCaseRenameKeepsCase)) {
    f.entries.erase(source);
    f.entries[to] = at;
    return Told(why, Logged(*process_, f, op, true));
  }
  // Wine's rename that changes only the case: it says it did.
  if (same_entry) return Told(why, Logged(*process_, f, op, true));
  // Onto a second name of from's own file nothing is replaced; any other
  // file under to is kept.
  bool same_file = f.entries.at(target) == at;
  if (same_file) f.entries.erase(source);
  return Told(why, Logged(*process_, f, op, same_file));
}

bool MemoryFileSystem::ReplaceInOneStep(const char* from, const char* to, FileError* why) {
  if (!folder_->powered) return Told(why, false);
  MemoryFolder& f = *folder_;
  const std::string op = std::string("replace ") + from + " " + to;
  std::string source = Found(f, from);
  std::string target = Found(f, to);
  bool plain = !source.empty() && f.inodes[f.entries.at(source)].kind == Kind::kPlainFile &&
               (target.empty() || f.inodes[f.entries.at(target)].kind == Kind::kPlainFile);
  if (!plain) return Told(why, Logged(*process_, f, op, false));
  size_t at = f.entries.at(source);
  if (!target.empty()) {
    // to keeps its permissions.
    f.inodes[at].read_only = f.inodes[f.entries.at(target)].read_only;
    f.entries.erase(target);
  }
  f.entries.erase(source);
  f.entries[to] = at;
  return Told(why, Logged(*process_, f, op, true));
}

bool MemoryFileSystem::Remove(const char* name, FileError* why) {
  if (!folder_->powered) return Told(why, false);
  std::string stored = Found(*folder_, name);
  if (!stored.empty()) folder_->entries.erase(stored);
  return Told(why, Logged(*process_, *folder_, std::string("remove ") + name, !stored.empty()));
}

bool MemoryFileSystem::RemoveIfStill(const char* name, const FileId& id, FileError* why) {
  if (!folder_->powered) return Told(why, false);
  std::string stored = Found(*folder_, name);
  bool still = !stored.empty() && IdOf(folder_->entries.at(stored)) == id &&
               folder_->inodes[folder_->entries.at(stored)].kind == Kind::kPlainFile;
  if (still) folder_->entries.erase(stored);
  return Told(why, Logged(*process_, *folder_, std::string("remove ") + name, still));
}

Locking MemoryFileSystem::LockFile(const char* name, std::unique_ptr<FileLock>* held,
                                   FileId* locked, FileError* why) {
  if (!folder_->powered) {
    FailedSaying(why, "the power is off");
    return Locking::kUnavailable;
  }
  std::string stored = Found(*folder_, name);
  if (stored.empty() || folder_->inodes[folder_->entries.at(stored)].kind != Kind::kPlainFile) {
    FailedSaying(why, stored.empty() ? "no such file" : "not a plain file");
    return Locking::kNotOpened;
  }
  size_t at = folder_->entries.at(stored);
  if (folder_->locks.count(at) != 0) return Locking::kHeldElsewhere;
  folder_->locks[at] = ++folder_->locks_given;
  *held = std::make_unique<MemoryLock>(folder_, at, folder_->locks[at]);
  *locked = IdOf(at);
  return Locking::kTaken;
}

}  // namespace ellfoci

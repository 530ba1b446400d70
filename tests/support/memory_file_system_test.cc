// The file system in memory keeps the contracts of file_system.h and the
// rule of what reaches the disk that its header states.
#include "support/memory_file_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ellfoci {

namespace {

// A new file under name that holds bytes, taken to the disk where sync says
// so; its handle, still open.
std::unique_ptr<WriteHandle> Written(MemoryFileSystem& fs, const char* name,
                                     const std::string& bytes, bool sync) {
  std::unique_ptr<WriteHandle> file = fs.CreateFresh(name, nullptr);
  EXPECT_NE(file, nullptr) << name;
  if (file == nullptr) return nullptr;
  EXPECT_TRUE(file->Write(bytes.data(), bytes.size())) << name;
  if (sync) {
    EXPECT_TRUE(file->Sync()) << name;
  }
  return file;
}

TEST(MemoryFileSystemTest, NamesAsEachSystemComparesThem) {
  struct Case {
    Names names;
    bool finds_other_spelling;
    std::vector<std::string> after_case_only_rename;
  } cases[] = {
      {Names::kExact, false, {"JWC_TEMP.TXT", "jwc_temp.txt"}},
      {Names::kIgnoreCase, true, {"jwc_temp.txt"}},
      {Names::kIgnoreCaseRenameKeepsCase, true, {"JWC_TEMP.TXT"}},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs(c.names);
    fs.PutFile("JWC_TEMP.TXT", "upper");
    const int n = static_cast<int>(c.names);
    EXPECT_EQ(fs.Contents("jwc_temp.txt"), c.finds_other_spelling ? "upper" : "-") << n;
    EXPECT_EQ(fs.OpenToRead("jwc_temp.txt", nullptr) != nullptr, c.finds_other_spelling) << n;
    EXPECT_TRUE(fs.HasEntrySpelled("JWC_TEMP.TXT")) << n;
    EXPECT_FALSE(fs.HasEntrySpelled("jwc_temp.txt")) << n;
    // Where names ignore case, the other spelling is taken.
    std::unique_ptr<WriteHandle> made = fs.CreateFresh("jwc_temp.txt", nullptr);
    EXPECT_EQ(made == nullptr, c.finds_other_spelling) << n;
    if (made != nullptr) {
      EXPECT_TRUE(made->Close()) << n;
    }
    EXPECT_EQ(fs.RenameNoReplace("JWC_TEMP.TXT", "jwc_temp.txt", nullptr), c.finds_other_spelling)
        << n;
    EXPECT_EQ(fs.StoredNames(), c.after_case_only_rename) << n;
  }
}

// Each end of what a cut keeps: synced bytes always, the folder's entries
// as a sync of the folder made them durable, and what the end keeps of what
// came after it.
TEST(MemoryFileSystemTest, PowerCutKeepsWhatReachedTheDisk) {
  struct Case {
    Survivors survivors;
    std::string unsynced, synced, replaced;  // the files after the cut
  } cases[] = {
      {{false, Kept::kNone}, "-", "-", "synced"},
      {{true, Kept::kNone}, "", "synced", "synced"},
      {{false, Kept::kAll}, "-", "-", "unsynced"},
      {{true, Kept::kAll}, "unsynced", "synced", "unsynced"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.PutFile("old", "old");
    std::unique_ptr<WriteHandle> replaced = Written(fs, "new", "synced", true);
    ASSERT_TRUE(fs.ReplaceInOneStep("new", "old", nullptr));
    ASSERT_TRUE(fs.SyncFolder(nullptr));
    std::unique_ptr<WriteHandle> over = fs.OpenToOverwrite("old", 8, nullptr, nullptr);
    ASSERT_TRUE(over != nullptr && over->Write("unsynced", 8));
    std::unique_ptr<WriteHandle> unsynced = Written(fs, "unsynced", "unsynced", false);
    std::unique_ptr<WriteHandle> synced = Written(fs, "synced", "synced", true);
    fs.PowerCut(c.survivors);
    const std::string at =
        std::to_string(c.survivors.entries) + std::to_string(static_cast<int>(c.survivors.bytes));
    EXPECT_EQ(fs.Contents("unsynced"), c.unsynced) << at;
    EXPECT_EQ(fs.Contents("synced"), c.synced) << at;
    EXPECT_EQ(fs.Contents("old"), c.replaced) << at;
    EXPECT_EQ(fs.Contents("new"), "-") << at;
    // The handles opened before the cut reach nothing any more.
    EXPECT_FALSE(synced->Write("x", 1)) << at;
    EXPECT_FALSE(synced->Close()) << at;
  }
}

// A rename is durable only once the folder is synced.
TEST(MemoryFileSystemTest, RenameLostWithoutASyncOfTheFolder) {
  MemoryFileSystem fs;
  fs.PutFile("old", "old");
  std::unique_ptr<WriteHandle> made = Written(fs, "new", "new", true);
  ASSERT_TRUE(fs.ReplaceInOneStep("new", "old", nullptr));
  fs.PowerCut({false, Kept::kAll});
  EXPECT_EQ(fs.Contents("old"), "old");
}

// Each file keeps its unsynced bytes as the cut says for it: all, none, its
// new size without the bytes (zeros where nothing reached the disk), or
// all but the second half of its latest write.
TEST(MemoryFileSystemTest, EachFileKeepsWhatItsCutSays) {
  struct Case {
    Kept kept;
    std::string grown, written_over;
  } cases[] = {
      {Kept::kNone, "base", "0123456789"},
      {Kept::kAll, "base+one+two", "0abcdefg89"},
      {Kept::kSizeOnly, std::string("base") + std::string(8, '\0'), "0123456789"},
      {Kept::kTorn, "base+one+t", "0abc456789"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.PutFile("grown", "base");
    fs.PutFile("written over", "0123456789");
    fs.PutFile("other", "other");
    std::unique_ptr<WriteHandle> grown = fs.OpenToOverwrite("grown", 12, nullptr, nullptr);
    ASSERT_TRUE(grown->Write("base", 4) && grown->Sync());
    ASSERT_TRUE(grown->Write("+one", 4) && grown->Write("+two", 4));
    std::unique_ptr<WriteHandle> over = fs.OpenToOverwrite("written over", 10, nullptr, nullptr);
    ASSERT_TRUE(over->Write("0", 1) && over->Write("abcdefg", 7));
    EXPECT_EQ(fs.UnsyncedFiles(), std::vector<std::string>({"grown", "written over"}));
    // The other file keeps all, whatever the rest keep.
    fs.PowerCut({false, c.kept, {{"other", Kept::kAll}}});
    EXPECT_EQ(fs.Contents("grown"), c.grown) << static_cast<int>(c.kept);
    EXPECT_EQ(fs.Contents("written over"), c.written_over) << static_cast<int>(c.kept);
    EXPECT_EQ(fs.Contents("other"), "other") << static_cast<int>(c.kept);
    EXPECT_EQ(fs.UnsyncedFiles(), std::vector<std::string>()) << static_cast<int>(c.kept);
  }
  // Files named on their own keep what their cut says.
  MemoryFileSystem fs;
  fs.PutFile("a", "a");
  fs.PutFile("b", "b");
  std::unique_ptr<WriteHandle> a = fs.OpenToOverwrite("a", 2, nullptr, nullptr);
  std::unique_ptr<WriteHandle> b = fs.OpenToOverwrite("b", 2, nullptr, nullptr);
  ASSERT_TRUE(a->Write("A2", 2) && b->Write("B2", 2));
  fs.PowerCut({false, Kept::kNone, {{"a", Kept::kAll}}});
  EXPECT_EQ(fs.Contents("a"), "A2");
  EXPECT_EQ(fs.Contents("b"), "b");
}

TEST(MemoryFileSystemTest, CutAfterTheNthOperationStopsEverythingLater) {
  MemoryFileSystem fs;
  fs.CutPowerAfter(2);
  std::unique_ptr<WriteHandle> file = Written(fs, "a", "a", false);
  EXPECT_FALSE(fs.powered());
  EXPECT_FALSE(file->Sync());
  EXPECT_EQ(fs.CreateFresh("b", nullptr), nullptr);
  EXPECT_EQ(fs.log(), std::vector<std::string>({"create a", "write a"}));
  fs.PowerCut();
  EXPECT_TRUE(fs.powered());
  EXPECT_EQ(fs.StoredNames(), std::vector<std::string>());
}

TEST(MemoryFileSystemTest, LocksOfFilesAndRoomForWhatIsWritten) {
  {
    MemoryFileSystem fs;
    std::unique_ptr<MemoryFileSystem> other = MemoryFileSystem::InFolderOf(fs);
    fs.PutFile("locked", "x");
    fs.PutFile("free", "y");
    std::unique_ptr<FileLock> held, again;
    FileId id;
    ASSERT_EQ(fs.LockFile("locked", &held, &id, nullptr), Locking::kTaken);
    EXPECT_TRUE(id == fs.Stat("locked", Links::kFollow).id);
    EXPECT_EQ(other->LockFile("locked", &again, &id, nullptr), Locking::kHeldElsewhere);
    EXPECT_EQ(fs.LockFile("locked", &again, &id, nullptr), Locking::kHeldElsewhere)
        << "a second lock";
    ASSERT_TRUE(fs.RenameNoReplace("locked", "renamed", nullptr));
    EXPECT_EQ(other->LockFile("renamed", &again, &id, nullptr), Locking::kHeldElsewhere)
        << "with the file";
    EXPECT_EQ(other->LockFile("free", &again, &id, nullptr), Locking::kTaken);
    EXPECT_EQ(other->LockFile("missing", &again, &id, nullptr), Locking::kNotOpened);
    held.reset();
    EXPECT_EQ(other->LockFile("renamed", &held, &id, nullptr), Locking::kTaken);
    fs.PowerCut({true, Kept::kAll});
    EXPECT_EQ(fs.LockFile("renamed", &again, &id, nullptr), Locking::kTaken)
        << "a cut lets go of all";
  }
  MemoryFileSystem fs;
  fs.SetRoom(10);
  fs.PutFile("a", "123456");
  FileError why;
  EXPECT_EQ(fs.OpenToOverwrite("a", 11, nullptr, &why), nullptr);
  EXPECT_TRUE(why.no_room);
  std::unique_ptr<WriteHandle> over = fs.OpenToOverwrite("a", 8, nullptr, nullptr);
  EXPECT_NE(over, nullptr);
  // The 8 bytes made sure of for a leave only 2 to b.
  std::unique_ptr<WriteHandle> b = fs.CreateFresh("b", nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->Write("12", 2));
  EXPECT_FALSE(b->Write("3", 1));
  EXPECT_EQ(fs.log().back(), "write b refused");
  // What is not a plain file, or may not be written, does not open so.
  fs.PutFolder("f");
  EXPECT_EQ(fs.OpenToRead("f", nullptr), nullptr);
  EXPECT_FALSE(fs.MayWrite("f"));
  fs.SetReadOnly("a", true);
  EXPECT_FALSE(fs.MayWrite("a"));
  EXPECT_TRUE(fs.MayWrite("missing"));
}

}  // namespace

}  // namespace ellfoci

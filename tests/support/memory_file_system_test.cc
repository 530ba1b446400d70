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
    const int n = (int)c.names;
    EXPECT_EQ(fs.Contents("jwc_temp.txt"), c.finds_other_spelling ? "upper" : "-") << n;
    EXPECT_EQ(fs.OpenToRead("jwc_temp.txt", nullptr) != nullptr, c.finds_other_spelling) << n;
    EXPECT_TRUE(fs.HasEntrySpelled("JWC_TEMP.TXT")) << n;
    EXPECT_FALSE(fs.HasEntrySpelled("jwc_temp.txt")) << n;
    // Where names ignore case, the other spelling is taken.
    std::unique_ptr<WriteHandle> made = fs.CreateFresh("jwc_temp.txt", nullptr);
    EXPECT_EQ(made == nullptr, c.finds_other_spelling) << n;
    if (made != nullptr) made->Close();
    EXPECT_EQ(fs.RenameNoReplace("JWC_TEMP.TXT", "jwc_temp.txt", nullptr), c.finds_other_spelling)
        << n;
    EXPECT_EQ(fs.StoredNames(), c.after_case_only_rename) << n;
  }
}

// Each end of what a cut keeps: synced bytes always, the folder's entries
// as a rename in one step made them durable, and what the end keeps of what
// came after it.
TEST(MemoryFileSystemTest, PowerCutKeepsWhatReachedTheDisk) {
  struct Case {
    Survivors survivors;
    std::string unsynced, synced, replaced;  // the files after the cut
  } cases[] = {
      {{false, false}, "-", "-", "synced"},
      {{true, false}, "", "synced", "synced"},
      {{false, true}, "-", "-", "unsynced"},
      {{true, true}, "unsynced", "synced", "unsynced"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    fs.PutFile("old", "old");
    std::unique_ptr<WriteHandle> replaced = Written(fs, "new", "synced", true);
    ASSERT_TRUE(fs.ReplaceInOneStep("new", "old", nullptr));
    std::unique_ptr<WriteHandle> over = fs.OpenToOverwrite("old", 8, nullptr);
    ASSERT_TRUE(over != nullptr && over->Write("unsynced", 8));
    std::unique_ptr<WriteHandle> unsynced = Written(fs, "unsynced", "unsynced", false);
    std::unique_ptr<WriteHandle> synced = Written(fs, "synced", "synced", true);
    fs.PowerCut(c.survivors);
    const std::string at = std::to_string(c.survivors.entries) + std::to_string(c.survivors.bytes);
    EXPECT_EQ(fs.Contents("unsynced"), c.unsynced) << at;
    EXPECT_EQ(fs.Contents("synced"), c.synced) << at;
    EXPECT_EQ(fs.Contents("old"), c.replaced) << at;
    EXPECT_EQ(fs.Contents("new"), "-") << at;
    // The handles opened before the cut reach nothing any more.
    EXPECT_FALSE(synced->Write("x", 1)) << at;
    EXPECT_FALSE(synced->Close()) << at;
  }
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

TEST(MemoryFileSystemTest, OneGuardForTheFolderAndRoomForWhatIsWritten) {
  MemoryFileSystem fs;
  std::unique_ptr<MemoryFileSystem> other = MemoryFileSystem::InFolderOf(fs);
  std::unique_ptr<FolderGuard> held, again;
  ASSERT_EQ(fs.TakeFolderGuard(&held), Guard::kTaken);
  EXPECT_EQ(other->TakeFolderGuard(&again), Guard::kHeldElsewhere);
  held.reset();
  EXPECT_EQ(other->TakeFolderGuard(&again), Guard::kTaken);

  fs.SetRoom(10);
  fs.PutFile("a", "123456");
  FileError why;
  EXPECT_EQ(fs.OpenToOverwrite("a", 11, &why), nullptr);
  EXPECT_TRUE(why.no_room);
  std::unique_ptr<WriteHandle> over = fs.OpenToOverwrite("a", 8, nullptr);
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

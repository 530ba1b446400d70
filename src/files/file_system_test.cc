// What every system's file system does alike: the same table of behaviours
// is held against the Linux one natively and the Windows one under Wine.
#include "files/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/whole_file.h"
#include "files/write_buffer.h"
#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using FileSystemTest = ScratchTest;

// None of the three names is a link, so a look that follows links and one that does not must give
// the same kind. A missing name counts as writable, since nothing there stands in the way of a new
// file, while a folder does not.
TEST_F(FileSystemTest, WhatStandsUnderAName) {
  WriteFile("file", "xyz");
  ASSERT_TRUE(MakeFolder("folder"));
  ASSERT_TRUE(MakeHardLink("file", "second"));
  struct Case {
    const char* name;
    Kind kind;
    bool may_write, spelled;
  } cases[] = {
      {"file", Kind::kPlainFile, true, true},
      {"folder", Kind::kFolder, false, true},
      {"missing", Kind::kNone, true, false},
  };
  for (const Case& c : cases) {
    for (Links links : {Links::kFollow, Links::kAsThemselves}) {
      EXPECT_EQ(fs->Stat(c.name, links).kind, c.kind) << c.name;
    }
    EXPECT_EQ(fs->MayWrite(c.name), c.may_write) << c.name;
    EXPECT_EQ(fs->HasEntrySpelled(c.name), c.spelled) << c.name;
  }
  // Looked at as itself on purpose: the Windows side works out outside_folder only for a plain
  // file looked at this way, so a look that follows links would leave that check empty. The size
  // is the three bytes of "xyz", and the hard link made above brings the names to two.
  FileStat file = fs->Stat("file", Links::kAsThemselves);
  EXPECT_EQ(file.size, 3u);
  EXPECT_EQ(file.names, 2u);
  EXPECT_TRUE(file.users_own);
  EXPECT_FALSE(file.outside_folder);
  EXPECT_TRUE(file.id == fs->Stat("second", Links::kFollow).id) << "one file, two names";
  EXPECT_FALSE(file.id == fs->Stat("folder", Links::kFollow).id);
}

TEST_F(FileSystemTest, ReadOnlyFileMayNotBeWritten) {
  ScratchFolder folder;
  WriteFile("data", "x");
  SetReadOnly("data", true);
  EXPECT_FALSE(fs->MayWrite("data"));
  // Clearing the attribute must turn the answer round, which shows that the refusal came from the
  // attribute alone and that MayWrite looks afresh at each call.
  SetReadOnly("data", false);
  EXPECT_TRUE(fs->MayWrite("data"));
}

TEST_F(FileSystemTest, FoldersDoNotOpenAsFiles) {
  // The place for the error may be null: a caller that needs no reason still gets the null handle.
  EXPECT_EQ(fs->OpenToRead(".", nullptr), nullptr);
  EXPECT_EQ(fs->CreateFresh(".", nullptr), nullptr);
  FileError why;
  // The size asked for is a single byte, so that a lack of room cannot be what stops the open.
  EXPECT_EQ(fs->OpenToOverwrite("missing", 1, nullptr, &why), nullptr);
  EXPECT_FALSE(why.no_room) << "a file that is not there is no lack of room";
  EXPECT_NE(why.code, 0) << "the system's own code for it";
  EXPECT_FALSE(why.text.empty()) << "and its words";
  FileError missing;
  EXPECT_EQ(fs->OpenToRead("missing", &missing), nullptr);
  // Reading opens through fopen on Windows too, so the code expected is errno's own. The overwrite
  // above goes through the system's calls there, and its code is only held to be nonzero.
  EXPECT_EQ(missing.code, ENOENT) << missing.text;
}

TEST_F(FileSystemTest, WrittenFileReachesTheDisk) {
  std::unique_ptr<WriteHandle> out = fs->CreateFresh("out", nullptr);
  ASSERT_NE(out, nullptr);
  // The line ends show that bytes pass untranslated: a handle in text mode on Windows would turn
  // each \n into \r\n and make eight bytes of these six.
  EXPECT_TRUE(out->Write("a\r\nb\r\n", 6));
  EXPECT_TRUE(out->Sync());
  EXPECT_TRUE(out->Close());
  EXPECT_EQ(ReadFile("out"), "a\r\nb\r\n");
  std::unique_ptr<ReadHandle> in = fs->OpenToRead("out", nullptr);
  ASSERT_NE(in, nullptr);
  char buf[16];
  size_t got = 0;
  // Sixteen bytes are asked for where six stand. A short read at the end of the file is a success,
  // and only got tells how much of buf is filled.
  EXPECT_TRUE(in->Read(buf, sizeof buf, &got));
  EXPECT_EQ(std::string(buf, got), "a\r\nb\r\n");
  // The read before has reached the end, so the rewind must undo that as well as the position, or
  // the next read would give nothing.
  EXPECT_TRUE(in->Rewind());
  EXPECT_TRUE(in->Read(buf, 1, &got));
  EXPECT_EQ(std::string(buf, got), "a") << "read again from the start";
  EXPECT_TRUE(in->Close());
}

TEST_F(FileSystemTest, FreshFileIsMadeOnlyWhereNothingStands) {
  WriteFile("file", "theirs");
  ASSERT_TRUE(MakeFolder("folder"));
  EXPECT_EQ(fs->CreateFresh("file", nullptr), nullptr);
  // An open that cut the file before finding the name taken would also return null at the end;
  // only the content shows that the file was left alone.
  EXPECT_EQ(ReadFile("file"), "theirs");
  EXPECT_EQ(fs->CreateFresh("folder", nullptr), nullptr);
  std::unique_ptr<WriteHandle> made = fs->CreateFresh("new", nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Write("x", 1));
  // The handle buffers what it is given, so the file is read back only after the close has handed
  // the byte on.
  EXPECT_TRUE(made->Close());
  EXPECT_EQ(ReadFile("new"), "x");
}

TEST_F(FileSystemTest, OverwriteEndsWhereTheWritingEnds) {
  struct Case {
    const char* name;
    std::string before, written;
  } cases[] = {
      {"shorter", "a long content", "short"},
      {"longer", "short", "a much longer content"},
      {"empty", "some content", ""},
  };
  // In the first row "short" goes over the first 5 of 14 bytes, so before the cut the file reads
  // "shortg content", still 14 long, and the cut takes it to 5. The second row grows from 5 to 21
  // bytes, and the cut has nothing to take off. In the third nothing is written: the 12 old bytes
  // stay until the cut empties the file.
  for (const Case& c : cases) {
    WriteFile("data", c.before);
    std::unique_ptr<WriteHandle> over =
        fs->OpenToOverwrite("data", c.written.size(), nullptr, nullptr);
    ASSERT_NE(over, nullptr) << c.name;
    // The open must not truncate: a caller that gives up before its first write leaves the old
    // content whole.
    EXPECT_EQ(ReadFile("data"), c.before) << c.name << ": nothing changes before a write";
    EXPECT_TRUE(over->Write(c.written.data(), c.written.size())) << c.name;
    // The sync also empties the handle's buffer, without which the length read next could miss
    // what was written.
    EXPECT_TRUE(over->Sync()) << c.name;
    EXPECT_EQ(ReadFile("data").size(), std::max(c.before.size(), c.written.size()))
        << c.name << ": the end stays until the file is cut";
    // The cut ends the file where the writing stands, so it comes after the last write and before
    // the close.
    EXPECT_TRUE(over->Cut()) << c.name;
    EXPECT_TRUE(over->Close()) << c.name;
    EXPECT_EQ(ReadFile("data"), c.written) << c.name;
  }
}

// Writes of every size, across the handle's buffer and larger than it,
// reach the file whole and in order: a flush hands on everything written
// before it, and a cut after them ends the file after the last byte.
TEST_F(FileSystemTest, WritesOfEverySizeArriveInOrder) {
  // The sizes below are counted from the buffer's own size, so they still fall just under, on and
  // over its edge if that size changes. They add up to 6 * full + 12365, so the old content of 8 *
  // full is the longer one only while full is at least 6183; a size added here needs a new count.
  const size_t full = WriteBuffer::kSize;
  WriteFile("data", std::string(8 * full, '-'));  // longer than what is written
  // The size given here serves the check for room and sets no limit on the writing: 0 is passed
  // and far more is written.
  std::unique_ptr<WriteHandle> over = fs->OpenToOverwrite("data", 0, nullptr, nullptr);
  ASSERT_NE(over, nullptr);
  std::string written;
  const size_t sizes[] = {1, 0, 70, full - 1, 2, full, 3 * full + 7, 13, 3 * 4096, full - 15};
  for (size_t size : sizes) {
    std::string piece;
    // The byte at place p of the whole file is '0' + p % 71, running on from piece to piece: place
    // 0 holds '0', place 70 holds 'v' and place 71 '0' again. Since 71 does not divide 4096, a
    // block of that size lost or moved shows up, and none of these characters is the '-' of the
    // old content.
    for (size_t i = 0; i < size; i++) piece += static_cast<char>('0' + (written.size() + i) % 71);
    ASSERT_TRUE(over->Write(piece.data(), piece.size())) << size;
    written += piece;
    // The first flush comes at full + 70 bytes, when the buffer has been passed with a rest left
    // over; the second follows a single write larger than the buffer. Only the front of the file
    // is compared, because old content still stands behind it until the cut.
    if (size == full - 1 || size == 3 * full + 7) {
      ASSERT_TRUE(over->Flush()) << size;
      EXPECT_EQ(ReadFile("data").substr(0, written.size()), written)
          << size << ": the flush hands on every byte before it";
    }
  }
  EXPECT_TRUE(over->Cut());
  EXPECT_TRUE(over->Close());
  EXPECT_EQ(ReadFile("data"), written);
}

TEST_F(FileSystemTest, OverwriteWithoutRoomChangesNothing) {
  WriteFile("data", "the content");
  FileError why;
  // More than any disk holds.
  EXPECT_EQ(fs->OpenToOverwrite("data", 1ull << 60, nullptr, &why), nullptr);
  // Windows reserves nothing when a file is opened, so there the room is worked out beforehand:
  // 2^60 less the 11 bytes already held is set against the free space, and the refusal is reported
  // as a full disk.
  EXPECT_TRUE(why.no_room) << why.text;
  EXPECT_EQ(ReadFile("data"), "the content");
}

// A removal by identity removes the file that was looked at, and nothing
// that stands under its name instead.
TEST_F(FileSystemTest, RemovedOnlyIfStillTheSameFile) {
  WriteFile("leftover", "old content");
  WriteFile("other", "another file");
  FileId looked_at = fs->Stat("leftover", Links::kAsThemselves).id;
  // The name exists and the identity is that of a real file, but the two do not belong together,
  // and that alone must stop the removal.
  EXPECT_FALSE(fs->RemoveIfStill("other", looked_at, nullptr)) << "another file";
  EXPECT_EQ(ReadFile("other"), "another file");
  ASSERT_TRUE(fs->Remove("leftover", nullptr));
  WriteFile("leftover", "swapped in");
  FileId swapped = fs->Stat("leftover", Links::kAsThemselves).id;
  if (!(swapped == looked_at)) {  // a new file may take a freed number
    EXPECT_FALSE(fs->RemoveIfStill("leftover", looked_at, nullptr)) << "a file swapped in";
    EXPECT_EQ(ReadFile("leftover"), "swapped in");
  }
  EXPECT_TRUE(fs->RemoveIfStill("leftover", swapped, nullptr));
  // ReadFile answers "-" for a name with nothing under it, here and in the tests below.
  EXPECT_EQ(ReadFile("leftover"), "-");
  EXPECT_FALSE(fs->RemoveIfStill("leftover", swapped, nullptr)) << "nothing there";
  ASSERT_TRUE(MakeFolder("folder"));
  // The identity matches this time, so it is the kind that refuses: only a plain file is removed
  // this way.
  EXPECT_FALSE(fs->RemoveIfStill("folder", fs->Stat("folder", Links::kAsThemselves).id, nullptr));
  // A read-only leftover goes too, though Windows keeps a read-only file
  // from a plain delete.
  WriteFile("read-only", "some old content");
  SetReadOnly("read-only", true);
  EXPECT_TRUE(
      fs->RemoveIfStill("read-only", fs->Stat("read-only", Links::kAsThemselves).id, nullptr));
  EXPECT_EQ(ReadFile("read-only"), "-");
}

// An overwrite told whom to write opens that file only: another file
// swapped in under the name, or one a name leads to, is not written.
TEST_F(FileSystemTest, OverwriteOfAGivenFileOnly) {
  WriteFile("data", "the content");
  WriteFile("other", "another file");
  const FileId read = fs->Stat("data", Links::kFollow).id;
  const FileId other = fs->Stat("other", Links::kFollow).id;
  FileError why;
  // The name opens well enough; the refusal comes from comparing the identity of the opened file
  // with the one given, before anything is written.
  EXPECT_EQ(fs->OpenToOverwrite("data", 3, &other, &why), nullptr);
  EXPECT_FALSE(why.text.empty());
  EXPECT_FALSE(why.no_room);
  EXPECT_EQ(ReadFile("data"), "the content");
  std::unique_ptr<WriteHandle> over = fs->OpenToOverwrite("data", 3, &read, nullptr);
  ASSERT_NE(over, nullptr);
  // The order matters, and the first failure stops the rest. Without the cut, "new" over "the
  // content" would leave "new content".
  EXPECT_TRUE(over->Write("new", 3) && over->Cut() && over->Close());
  EXPECT_EQ(ReadFile("data"), "new");
  EXPECT_EQ(ReadFile("other"), "another file");
  EXPECT_TRUE(fs->SyncFolder(nullptr)) << "the folder's entries go to the disk";
}

TEST_F(FileSystemTest, SameFileThroughAHardLink) {
  WriteFile("a", "a");
  WriteFile("b", "a");
  ASSERT_TRUE(MakeHardLink("a", "second"));
  for (Links links : {Links::kFollow, Links::kAsThemselves}) {
    EXPECT_TRUE(SameFile(*fs, "a", "second", links));
    EXPECT_TRUE(SameFile(*fs, "a", "a", links));
    EXPECT_FALSE(SameFile(*fs, "a", "b", links)) << "the same bytes are not the same file";
    EXPECT_FALSE(SameFile(*fs, "a", "missing", links));
    // Two looks that find nothing must not count as one file, so comparing identities is not
    // enough without asking whether a file was found.
    EXPECT_FALSE(SameFile(*fs, "missing", "missing", links));
  }
}

TEST_F(FileSystemTest, RenamesNeverReplace) {
  WriteFile("a", "a");
  WriteFile("b", "b");
  EXPECT_FALSE(fs->RenameNoReplace("a", "b", nullptr)) << "onto another file";
  // A refused rename must leave both sides as they were, so the source is checked as well as the
  // target; the later renames also need "a" still in place.
  EXPECT_EQ(ReadFile("a"), "a");
  EXPECT_EQ(ReadFile("b"), "b");
  ASSERT_TRUE(MakeFolder("folder"));
  EXPECT_FALSE(fs->RenameNoReplace("a", "folder", nullptr)) << "onto a folder";
  EXPECT_EQ(ReadFile("a"), "a");
  EXPECT_TRUE(fs->RenameNoReplace("a", "c", nullptr)) << "onto a free name";
  EXPECT_EQ(ReadFile("a"), "-");
  EXPECT_EQ(ReadFile("c"), "a");
  EXPECT_FALSE(fs->RenameNoReplace("missing", "d", nullptr)) << "nothing to rename";
  EXPECT_EQ(ReadFile("d"), "-");
}

TEST_F(FileSystemTest, ReplaceInOneStepAndRemove) {
  WriteFile("work", "new");
  WriteFile("data", "old");
  EXPECT_TRUE(fs->ReplaceInOneStep("work", "data", nullptr));
  EXPECT_EQ(ReadFile("data"), "new");
  EXPECT_EQ(ReadFile("work"), "-");
  // The first replace moved "work" away, so it is made again to show that the target need not
  // exist.
  WriteFile("work", "to a free name");
  EXPECT_TRUE(fs->ReplaceInOneStep("work", "free", nullptr));
  EXPECT_EQ(ReadFile("free"), "to a free name");
  EXPECT_FALSE(fs->ReplaceInOneStep("missing", "data", nullptr));
  EXPECT_EQ(ReadFile("data"), "new");
  EXPECT_TRUE(fs->Remove("data", nullptr));
  EXPECT_FALSE(fs->Remove("data", nullptr));
}

// A lock held refuses every other, of this process too, under whatever
// name leads to the file, and goes with the object that holds it. It stays
// with the file through a rename, keeps no one from reading or writing the
// file, and leaves nothing on the disk.
TEST_F(FileSystemTest, LockHeldAndReleased) {
  WriteFile("data", "the content");
  WriteFile("other", "another file");
  ASSERT_TRUE(MakeHardLink("data", "second"));
  ASSERT_TRUE(MakeFolder("folder"));
  // Two file systems in one process stand for two programs. This works because a lock belongs to
  // the open file that took it and not to the process, so a second open conflicts even here.
  std::unique_ptr<FileSystem> first_process = SystemFileSystem();
  std::unique_ptr<FileSystem> second_process = SystemFileSystem();
  std::unique_ptr<FileLock> first, second;
  FileId id;
  ASSERT_EQ(first_process->LockFile("data", &first, &id, nullptr), Locking::kTaken);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(id == fs->Stat("data", Links::kFollow).id);
  EXPECT_EQ(second_process->LockFile("data", &second, &id, nullptr), Locking::kHeldElsewhere);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(first_process->LockFile("second", &second, &id, nullptr), Locking::kHeldElsewhere)
      << "another name of the file, another lock of the same process";
  EXPECT_EQ(second_process->LockFile("other", &second, &id, nullptr), Locking::kTaken)
      << "another file";
  // Lets go of "other", so that the next attempts start with an empty holder.
  second.reset();
  // The lock is still held during the rename. On Windows this needs the lock's handle to share
  // deletion, without which the rename would be refused.
  ASSERT_TRUE(fs->RenameNoReplace("data", "renamed", nullptr));
  EXPECT_EQ(second_process->LockFile("renamed", &second, &id, nullptr), Locking::kHeldElsewhere)
      << "the lock goes with the file";
  EXPECT_EQ(ReadFile("renamed"), "the content") << "a locked file reads as ever";
  Written written;
  // This writes into the same file in place, under an exclusive lock. It goes through because the
  // locked byte lies at 2^62, far beyond the content.
  EXPECT_EQ(WriteOver(*fs, "renamed", "a new content", nullptr, &written, nullptr), Whole::kDone)
      << "and writes as ever";
  first.reset();
  EXPECT_EQ(second_process->LockFile("renamed", &second, &id, nullptr), Locking::kTaken)
      << "once the first has let go";
  std::unique_ptr<FileLock> none;
  // What did not open says why.
  for (const char* name : {"missing", "folder"}) {
    // Made anew for each name, so that words left from the first failure cannot pass for those of
    // the second.
    FileError why;
    EXPECT_EQ(fs->LockFile(name, &none, &id, &why), Locking::kNotOpened) << name;
    EXPECT_FALSE(why.text.empty()) << name;
  }
  EXPECT_EQ(none, nullptr);
  second.reset();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  // The folder is listed in no promised order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>({"folder", "other", "renamed", "second"}))
      << "no file of the locks";
}

// A failure says why, in the system's code and words where the system
// gave them.
TEST_F(FileSystemTest, FailuresSayWhy) {
  WriteFile("a", "a");
  WriteFile("b", "b");
  ASSERT_TRUE(MakeFolder("folder"));
  struct Case {
    const char* name;
    // The lambdas capture nothing and so convert to plain function pointers; the file system and
    // the place for the error are handed in by the loop.
    bool (*fails)(FileSystem& system, FileError* why);
    bool systems_code;  // the system's own code, not only words
  } cases[] = {
      {"a rename onto a file",
       [](FileSystem& system, FileError* why) { return system.RenameNoReplace("a", "b", why); },
       true},
      {"a removal of nothing",
       [](FileSystem& system, FileError* why) { return system.Remove("missing", why); }, true},
      {"a replace of nothing",
       [](FileSystem& system, FileError* why) {
         return system.ReplaceInOneStep("missing", "a", why);
       },
       true},
      {"a removal of another file",
       [](FileSystem& system, FileError* why) {
         // The file under "b" is sound and removable, but the identity is that of "a". The refusal
         // is the program's own finding and no call of the system failed, so the row asks for
         // words and no code.
         return system.RemoveIfStill("b", system.Stat("a", Links::kAsThemselves).id, why);
       },
       false},
  };
  for (const Case& c : cases) {
    FileError why;
    EXPECT_FALSE(c.fails(*fs, &why)) << c.name;
    EXPECT_FALSE(why.text.empty()) << c.name;
    if (c.systems_code) {
      EXPECT_NE(why.code, 0) << c.name << ": " << why.text;
    }
    EXPECT_FALSE(why.no_room) << c.name;
  }
  // No failed call may have touched the files, whichever of them it named as source or target.
  EXPECT_EQ(ReadFile("a"), "a");
  EXPECT_EQ(ReadFile("b"), "b");
}

}  // namespace

}  // namespace ellfoci

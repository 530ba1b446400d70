// What only Linux's file system does: pipes and devices that do not open,
// a read-only mode that refuses root too, renames onto a second name of one
// file, the codes that say there is no room, looks that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "files/file_system.h"
#include "files/rename_by_link_posix.h"
#include "files/stdio_handle.h"
#include "files/write_buffer.h"
#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using PosixFileSystemTest = ScratchTest;

// Nothing but a plain file opens for reading, and nothing waits to open: a
// pipe with no writer would hold the caller for ever.
TEST_F(PosixFileSystemTest, OnlyPlainFilesOpenToRead) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  ASSERT_EQ(symlink("fifo", "link to fifo"), 0);
  ASSERT_EQ(symlink("/dev/zero", "link to zero"), 0);
  WriteFile("file", "x");
  ASSERT_EQ(symlink("file", "link to file"), 0);
  for (const char* name : {"fifo", "link to fifo", "link to zero", "/dev/null"}) {
    EXPECT_EQ(fs->OpenToRead(name, nullptr), nullptr) << name;
  }
  for (const char* name : {"file", "link to file"}) {
    std::unique_ptr<ReadHandle> file = fs->OpenToRead(name, nullptr);
    ASSERT_NE(file, nullptr) << name;
    char buf[4];
    size_t got = 0;
    EXPECT_TRUE(file->Read(buf, sizeof buf, &got)) << name << ": reads block again";
    EXPECT_EQ(got, 1u) << name;
  }
}

// A write the system refuses fails every call after it, so that no byte
// written later lands after a gap; a write larger than the handle's buffer
// goes to the system at once, and fails there.
TEST_F(PosixFileSystemTest, RefusedWriteFailsEveryLaterCall) {
  std::unique_ptr<WriteHandle> full = fs->OpenToOverwrite("/dev/full", 0, nullptr, nullptr);
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->Write("x", 1)) << "held by the handle";
  EXPECT_FALSE(full->Flush());
  EXPECT_TRUE(full->Why().no_room) << full->Why().text;
  EXPECT_FALSE(full->Write("y", 1));
  EXPECT_FALSE(full->Flush());
  EXPECT_FALSE(full->Cut());
  EXPECT_FALSE(full->Sync());
  EXPECT_FALSE(full->Close());
  std::unique_ptr<WriteHandle> again = fs->OpenToOverwrite("/dev/full", 0, nullptr, nullptr);
  ASSERT_NE(again, nullptr);
  const std::string big(2 * WriteBuffer::kSize, 'z');
  EXPECT_FALSE(again->Write(big.data(), big.size()));
  EXPECT_TRUE(again->Why().no_room) << again->Why().text;
  EXPECT_FALSE(again->Close());
}

mode_t ModeOf(const char* name) {
  struct stat st;
  return lstat(name, &st) == 0 ? st.st_mode & 07777 : 0;
}

// A file that no one may write is refused whoever asks, root too, by its
// mode; a file someone may write is the system's to judge.
TEST_F(PosixFileSystemTest, FileThatNoOneMayWriteIsRefusedByItsMode) {
  struct Case {
    mode_t mode;
    bool may_write;
  } cases[] = {{0444, false}, {0400, false}, {0555, false}, {0000, false},
               {0644, true},  {0600, true},  {0200, true}};
  for (const Case& c : cases) {
    WriteFile("data", "content");
    ASSERT_EQ(chmod("data", c.mode), 0);
    EXPECT_EQ(fs->MayWrite("data"), c.may_write) << std::oct << c.mode;
    ASSERT_EQ(chmod("data", 0644), 0);
  }
}

// A new file's mode is what the mask leaves of read and write for all: the
// mask is the user's say over the files the process makes.
TEST_F(PosixFileSystemTest, NewFilesModeFollowsTheMask) {
  struct Case {
    mode_t mask, mode;
  } cases[] = {{0000, 0666}, {0022, 0644}, {0077, 0600}, {0222, 0444}, {0277, 0400}};
  for (const Case& c : cases) {
    ScratchFolder folder;
    mode_t old_mask = umask(c.mask);
    FileError why;
    std::unique_ptr<WriteHandle> made = fs->CreateFresh("new", &why);
    umask(old_mask);
    ASSERT_NE(made, nullptr) << why.text;
    EXPECT_TRUE(made->Close());
    EXPECT_EQ(ModeOf("new"), c.mode) << "mask " << std::oct << c.mask;
  }
}

// A replace takes over the replaced file's mode; one the system refuses
// (a folder stands under the name) leaves the file its own mode.
TEST_F(PosixFileSystemTest, RefusedReplaceLeavesTheFileItsOwnMode) {
  WriteFile("new", "new");
  ASSERT_EQ(chmod("new", 0600), 0);
  ASSERT_EQ(mkdir("folder", 0755), 0);
  FileError why;
  EXPECT_FALSE(fs->ReplaceInOneStep("new", "folder", &why));
  EXPECT_EQ(why.code, EISDIR) << why.text;
  EXPECT_EQ(ModeOf("new"), 0600u);
  EXPECT_EQ(ReadFile("new"), "new");
  ASSERT_EQ(rmdir("folder"), 0);
  WriteFile("old", "old");
  ASSERT_EQ(chmod("old", 0640), 0);
  EXPECT_TRUE(fs->ReplaceInOneStep("new", "old", &why)) << why.text;
  EXPECT_EQ(ModeOf("old"), 0640u);
  EXPECT_EQ(ReadFile("old"), "new");
}

// A full disk, a disk quota used up and the file size limit all say there
// is no room, for a write and for the room an overwrite reserves first;
// nothing else does.
TEST(PosixFailureCodes, EveryLackOfRoomIsNoRoom) {
  struct Case {
    int code;
    bool no_room;
  } cases[] = {{ENOSPC, true}, {EDQUOT, true},  {EFBIG, true},
               {EIO, false},   {EACCES, false}, {EEXIST, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LacksRoom(c.code), c.no_room) << c.code;
    FileError why;
    EXPECT_FALSE(FailedWith(&why, c.code));
    EXPECT_EQ(why.no_room, c.no_room) << c.code;
    EXPECT_EQ(why.code, c.code);
    EXPECT_FALSE(why.text.empty());
  }
}

// A look that the system refuses (a loop of links) is no "nothing there":
// only a name that leads nowhere is free.
TEST_F(PosixFileSystemTest, LookThatFailsIsUnknownNotNothing) {
  ASSERT_EQ(symlink("loop", "loop"), 0);
  WriteFile("file", "x");
  ASSERT_EQ(symlink("missing", "dangling"), 0);
  struct Case {
    const char* name;
    Links links;
    Kind kind;
  } cases[] = {
      {"loop", Links::kFollow, Kind::kUnknown},          // ELOOP
      {"loop/x", Links::kAsThemselves, Kind::kUnknown},  // ELOOP on the way
      {"loop", Links::kAsThemselves, Kind::kLink},
      {"missing", Links::kFollow, Kind::kNone},       // ENOENT
      {"file/x", Links::kAsThemselves, Kind::kNone},  // ENOTDIR
      {"dangling", Links::kFollow, Kind::kNone},      // leads nowhere
      {"dangling", Links::kAsThemselves, Kind::kLink},
  };
  for (const Case& c : cases) {
    FileStat st = fs->Stat(c.name, c.links);
    EXPECT_EQ(st.kind, c.kind) << c.name;
    if (c.kind == Kind::kUnknown) {
      EXPECT_FALSE(st.exists()) << c.name;
    }
  }
}

// The rename made of a link refuses, with both names as they were, where
// its first link fails: a stale file under the new name, or no old one.
TEST_F(PosixFileSystemTest, RenameByLinkRefusesWhereItsFirstLinkFails) {
  WriteFile("file", "content");
  WriteFile("stale", "stale");
  errno = 0;
  EXPECT_FALSE(RenameByLink("file", "stale"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadFile("file"), "content");
  EXPECT_EQ(ReadFile("stale"), "stale");
  errno = 0;
  EXPECT_FALSE(RenameByLink("missing", "free"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(ReadFile("free"), "-");
  EXPECT_TRUE(RenameByLink("file", "free"));
  EXPECT_EQ(ReadFile("free"), "content");
  EXPECT_EQ(ReadFile("file"), "-");
}

TEST_F(PosixFileSystemTest, RenameOntoASecondNameOfTheSameFileGoesAhead) {
  // A hard link stands for a case-insensitive file system's second
  // spelling of one file: a rename onto it is a rename of the file onto its
  // own name.
  ScratchFolder folder;
  WriteFile("a", "a");
  ASSERT_EQ(link("a", "second"), 0);
  WriteFile("other", "other");
  EXPECT_TRUE(fs->RenameNoReplace("a", "second", nullptr));
  EXPECT_EQ(ReadFile("second"), "a");
  EXPECT_FALSE(fs->RenameNoReplace("second", "other", nullptr));
  EXPECT_EQ(ReadFile("other"), "other");
}

}  // namespace

}  // namespace ellfoci

// What only Linux's file system does: pipes and devices that do not open,
// a read-only mode that refuses root too, renames onto a second name of one
// file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "files/file_system.h"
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
  const std::string big(1 << 17, 'z');
  EXPECT_FALSE(again->Write(big.data(), big.size()));
  EXPECT_TRUE(again->Why().no_room) << again->Why().text;
  EXPECT_FALSE(again->Close());
}

mode_t ModeOf(const char* name) {
  struct stat st;
  return lstat(name, &st) == 0 ? st.st_mode & 07777 : 0;
}

// A file that no one may write is refused whoever asks, root too, by its
// mode; a file someone may write is the system's to judge. A file mode
// mask leaves a new file as the mask makes it: its mode means nothing to
// the check.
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
  mode_t old_mask = umask(0222);
  std::unique_ptr<WriteHandle> made = fs->CreateFresh("new", nullptr);
  umask(old_mask);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Close());
  EXPECT_EQ(ModeOf("new"), 0444u);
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

// What only Linux's file system does: pipes and devices that do not open,
// the output mark as a mode, renames onto a second name of one file.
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
// pipe with no writer would hold the run for ever.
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
  std::unique_ptr<WriteHandle> full = fs->OpenToOverwrite("/dev/full", 0, nullptr);
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->Write("x", 1)) << "held by the handle";
  EXPECT_FALSE(full->Flush());
  EXPECT_TRUE(full->Why().no_room) << full->Why().text;
  EXPECT_FALSE(full->Write("y", 1));
  EXPECT_FALSE(full->Flush());
  EXPECT_FALSE(full->Cut());
  EXPECT_FALSE(full->Sync());
  EXPECT_FALSE(full->Close());
  std::unique_ptr<WriteHandle> again = fs->OpenToOverwrite("/dev/full", 0, nullptr);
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

// The mark is mode 0444 exactly; a cleared mark leaves the file its
// owner's. A file mode mask that would make a new file look marked does
// not.
TEST_F(PosixFileSystemTest, OutputMarkIsModeReadOnlyForAll) {
  WriteFile("work", "output");
  ASSERT_TRUE(fs->SetOutputMark("work", true, nullptr));
  EXPECT_EQ(ModeOf("work"), 0444u);
  ASSERT_TRUE(fs->SetOutputMark("work", false, nullptr));
  EXPECT_EQ(ModeOf("work"), 0600u);
  ASSERT_EQ(chmod("work", 0400), 0);
  EXPECT_FALSE(fs->Stat("work", Links::kAsThemselves).marked) << "only 0444 is the mark";
  ASSERT_EQ(symlink("work", "link"), 0);
  ASSERT_EQ(chmod("work", 0444), 0);
  EXPECT_FALSE(fs->Stat("link", Links::kAsThemselves).marked) << "a link carries no mark";
  EXPECT_EQ(fs->Stat("link", Links::kAsThemselves).kind, Kind::kLink);
  EXPECT_TRUE(fs->Stat("link", Links::kFollow).marked) << "what it leads to does";
  EXPECT_FALSE(fs->SetOutputMark("link", false, nullptr)) << "nor is one cleared through it";
  EXPECT_EQ(ModeOf("work"), 0444u);
  mode_t old_mask = umask(0222);
  std::unique_ptr<WriteHandle> made = fs->CreateFresh("new", nullptr);
  umask(old_mask);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Close());
  EXPECT_FALSE(fs->Stat("new", Links::kAsThemselves).marked);
  EXPECT_EQ(ModeOf("new"), 0644u);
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

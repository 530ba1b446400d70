#include "driver/run_guard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/exchange_names.h"
#include "support/exchange_replace_support.h"
#include "support/memory_file_system.h"

namespace ellfoci {

namespace {

// Another process's try at the guard, as Show gives its outcome.
std::string TryAsAnother(const MemoryFileSystem& memory) {
  std::unique_ptr<MemoryFileSystem> other = MemoryFileSystem::InFolderOf(memory);
  RunGuard guard;
  return Show(guard.Take(*other));
}

const char kRefused[] = "-1 open JWC_TEMP.$$$";

// One run at a time on an exchange file, under whichever of its names it
// stands, and through the rename of the work file over it: a run that
// starts after the hand-over finds the work file locked, one that starts
// after the rename finds the new file locked.
TEST(RunGuardTest, OneRunAtATimeThroughTheRename) {
  MemoryFileSystem memory;
  memory.PutFile(kExchangeFile, "drawing");
  {
    RunGuard first;
    ASSERT_EQ(Show(first.Take(memory)), "0 - -");
    EXPECT_EQ(TryAsAnother(memory), kRefused);
    memory.PutFile(kWorkFile, "output");
    ASSERT_TRUE(first.HandOver(memory, kWorkFile));
    EXPECT_EQ(TryAsAnother(memory), kRefused) << "the old exchange file is free, the work file not";
    ASSERT_TRUE(memory.ReplaceInOneStep(kWorkFile, kExchangeFile, nullptr));
    EXPECT_EQ(TryAsAnother(memory), kRefused) << "the new exchange file is the locked work file";
  }
  EXPECT_EQ(TryAsAnother(memory), "0 - -") << "once the first run has ended";
}

TEST(RunGuardTest, UnderEveryNameOfTheExchangeFile) {
  for (const char* name : {kExchangeFileLower, kTransient1, kTransient2}) {
    MemoryFileSystem memory;
    memory.PutFile(name, "drawing");
    RunGuard first;
    ASSERT_EQ(Show(first.Take(memory)), "0 - -") << name;
    ASSERT_TRUE(memory.RenameNoReplace(name, kExchangeFile, nullptr)) << name;
    EXPECT_EQ(TryAsAnother(memory), kRefused) << name << ": the lock went with the file";
  }
  MemoryFileSystem empty;
  RunGuard none;
  EXPECT_EQ(Show(none.Take(empty)), "-1 open JWC_TEMP.TXT") << "no exchange file";
  empty.PutFolder(kExchangeFile);
  EXPECT_EQ(Show(none.Take(empty)), "-1 open JWC_TEMP.TXT") << "a folder under its name";
}

}  // namespace

}  // namespace ellfoci

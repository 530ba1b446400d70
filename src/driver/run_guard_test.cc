#include "driver/run_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#ifdef _WIN32
#include <direct.h>  // chdir
#endif

#include "support/fault_file_system.h"
#include "support/scratch_folder.h"

namespace {

TEST(RunGuardTest, OneRunAtATimeInAFolder) {
  ScratchFolder scratch;
  ASSERT_TRUE(MakeFolder("other"));
  {
    std::unique_ptr<FileSystem> first_process = SystemFileSystem();
    RunGuard first(*first_process);
    ASSERT_TRUE(first.Take());
    // A second run is another process with a file system of its own.
    std::unique_ptr<FileSystem> second_process = SystemFileSystem();
    RunGuard second(*second_process);
    EXPECT_FALSE(second.Take()) << "while the first run holds it";
    ASSERT_EQ(chdir("other"), 0);
    EXPECT_TRUE(second.Take()) << "another folder has a guard of its own";
    ASSERT_EQ(chdir(".."), 0);
  }
  std::unique_ptr<FileSystem> later_process = SystemFileSystem();
  RunGuard after(*later_process);
  EXPECT_TRUE(after.Take()) << "once the first run is over";
}

TEST(RunGuardTest, NoRunGoesAheadUnguarded) {
  FaultFileSystem held({{Op::kGuardHeld, ""}});
  EXPECT_FALSE(RunGuard(held).Take());
  FaultFileSystem unavailable({{Op::kGuardUnavailable, ""}});
  EXPECT_FALSE(RunGuard(unavailable).Take()) << "a guard the system cannot give";
}

}  // namespace

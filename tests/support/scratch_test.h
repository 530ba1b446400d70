// The fixture of the tests that work on real files.
//
// Each test runs in a fresh scratch folder of its own (ScratchFolder), its
// current folder, with the system's file system at hand; both go when the
// test ends, also when an assertion has failed.
#ifndef ELLFOCI_TESTS_SUPPORT_SCRATCH_TEST_H_
#define ELLFOCI_TESTS_SUPPORT_SCRATCH_TEST_H_

#include <gtest/gtest.h>

#include <memory>

#include "files/file_system.h"
#include "support/scratch_folder.h"

namespace ellfoci {

class ScratchTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
};

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_SCRATCH_TEST_H_

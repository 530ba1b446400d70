#include "files/whole_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using WholeFileTest = ScratchTest;

// A file longer than one read comes back byte for byte, and bytes written
// over a file of any length leave exactly them, on the disk.
TEST_F(WholeFileTest, ReadWholeAndWrittenOver) {
  std::string big;
  for (int i = 0; i < 20000; i++) big += "# line " + std::to_string(i) + "\r\n";
  WriteFile("file", big);
  std::string read;
  EXPECT_EQ(ReadWholeFile(*fs, "file", &read, nullptr), Whole::kDone);
  EXPECT_EQ(read, big) << "longer than one read";
  for (const std::string& bytes : {std::string("short"), std::string(), big + "more"}) {
    Written written = Written::kNothing;
    EXPECT_EQ(WriteOver(*fs, "file", bytes, nullptr, &written, nullptr), Whole::kDone);
    EXPECT_EQ(written, Written::kWhole);
    EXPECT_EQ(ReadFile("file"), bytes);
  }
}

// What does not open says so, and why; nothing is written.
TEST_F(WholeFileTest, WhatDoesNotOpenSaysWhy) {
  std::string read;
  FileError why;
  EXPECT_EQ(ReadWholeFile(*fs, "missing", &read, &why), Whole::kNotOpened);
  EXPECT_FALSE(why.text.empty());
  Written written = Written::kWhole;
  EXPECT_EQ(WriteOver(*fs, "missing", "x", nullptr, &written, &why), Whole::kNotOpened);
  EXPECT_EQ(written, Written::kNothing);
  EXPECT_FALSE(why.no_room);
  EXPECT_EQ(ReadFile("missing"), "-");
}

}  // namespace

}  // namespace ellfoci

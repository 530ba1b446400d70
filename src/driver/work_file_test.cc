#include "driver/work_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/scratch_folder.h"

namespace ellfoci {

namespace {

// Only what is certainly the command's own leftover is removed; anything
// else under the work file's name stays as it is.
TEST(WorkFileTest, OnlyItsOwnLeftoverIsRemoved) {
  struct Case {
    const char* name;
    void (*make)(FileSystem& fs);  // makes "work" beside "exchange"
    bool removed;
  } cases[] = {
      {"a leftover", [](FileSystem&) { WriteFile("work", "old output"); }, true},
      {"nothing", [](FileSystem&) {}, false},
      {"a file with a second name",
       [](FileSystem&) {
         WriteFile("outside", "x");
         MakeHardLink("outside", "work");
       },
       false},
      {"the exchange file under another name",
       [](FileSystem&) { MakeHardLink("exchange", "work"); }, false},
      // A read-only leftover is the command's as much as any: an old -t1
      // output made read-only, a work file made under a file mode mask.
      {"a read-only leftover",
       [](FileSystem&) {
         WriteFile("work", "the output");
         SetReadOnly("work", true);
       },
       true},
      {"a folder", [](FileSystem&) { MakeFolder("work"); }, false},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    std::unique_ptr<FileSystem> fs = SystemFileSystem();
    WriteFile("exchange", "drawing");
    c.make(*fs);
    Kind before = fs->Stat("work", Links::kAsThemselves).kind;
    RemoveOwnLeftover(*fs, "work", "exchange");
    Kind after = fs->Stat("work", Links::kAsThemselves).kind;
    EXPECT_EQ(after == Kind::kNone && before != Kind::kNone, c.removed) << c.name;
    EXPECT_EQ(ReadFile("exchange"), "drawing") << c.name;
  }
}

// The checks one by one, on what Stat tells.
TEST(WorkFileTest, WhatMakesALeftoverItsOwn) {
  FileStat own;
  own.kind = Kind::kPlainFile;
  own.names = 1;
  own.users_own = true;
  own.id.index = 7;
  FileStat exchange;
  exchange.kind = Kind::kPlainFile;
  exchange.id.index = 8;
  EXPECT_TRUE(IsOwnLeftover(own, exchange));
  FileStat no_exchange;
  EXPECT_TRUE(IsOwnLeftover(own, no_exchange));
  struct Case {
    const char* name;
    void (*change)(FileStat& leftover, FileStat& exchange);
  } cases[] = {
      {"a link", [](FileStat& l, FileStat&) { l.kind = Kind::kLink; }},
      {"a pipe or device", [](FileStat& l, FileStat&) { l.kind = Kind::kOther; }},
      {"a second name", [](FileStat& l, FileStat&) { l.names = 2; }},
      {"another user's", [](FileStat& l, FileStat&) { l.users_own = false; }},
      {"leading out of the folder", [](FileStat& l, FileStat&) { l.outside_folder = true; }},
      {"the exchange file", [](FileStat& l, FileStat& e) { e.id = l.id; }},
  };
  for (const Case& c : cases) {
    FileStat leftover = own, other = exchange;
    c.change(leftover, other);
    EXPECT_FALSE(IsOwnLeftover(leftover, other)) << c.name;
  }
}

}  // namespace

}  // namespace ellfoci

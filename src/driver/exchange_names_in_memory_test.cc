// The exchange file's names on the file system in memory, under each way a
// system compares names: as spelled (Linux), ignoring case (Windows), and
// ignoring case with a case-only rename that reports success but keeps the
// stored spelling (Wine). What exchange_names_test.cc tries on the real
// disk, here on all three at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/exchange_names.h"
#include "support/fault_file_system.h"
#include "support/memory_file_system.h"

namespace ellfoci {

namespace {

const Names kAllNames[] = {Names::kExact, Names::kIgnoreCase, Names::kIgnoreCaseRenameKeepsCase};
const char* const kNamesShown[] = {"as spelled", "ignoring case", "keeping the case on rename"};

// What stands in the folder before a case: a name and its bytes, or "/" for
// a folder.
using Standing = std::vector<std::pair<const char*, const char*>>;

void SetUpFolder(MemoryFileSystem& fs, const Standing& setup) {
  for (const auto& [name, what] : setup) {
    if (std::string(what) == "/") {
      fs.PutFolder(name);
    } else {
      fs.PutFile(name, what);
    }
  }
}

// The folder as "NAME=bytes" or "NAME/" for each stored name, sorted.
std::vector<std::string> Held(const MemoryFileSystem& fs) {
  std::vector<std::string> held;
  for (const std::string& name : fs.StoredNames()) {
    std::string bytes = fs.Contents(name);
    std::string entry = name;
    entry += bytes == "-" ? "/" : "=" + bytes;
    held.push_back(entry);
  }
  std::sort(held.begin(), held.end());
  return held;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExchangeNamesInMemoryTest, NamesAfterTheMove) {
  struct Case {
    const char* name;
    Standing before;
    // The folder afterwards as spelled, ignoring case, keeping the case on
    // rename; none where two spellings cannot stand side by side.
    std::vector<std::vector<std::string>> after;
  } cases[] = {
      {"the lower-case name moves",
       {{kExchangeFileLower, "lower"}},
       {{"JWC_TEMP.TXT=lower"}, {"JWC_TEMP.TXT=lower"}, {"JWC_TEMP.TXT=lower"}}},
      {"the upper-case name stays",
       {{kExchangeFile, "upper"}},
       {{"JWC_TEMP.TXT=upper"}, {"JWC_TEMP.TXT=upper"}, {"JWC_TEMP.TXT=upper"}}},
      {"both spellings: the upper-case one is the exchange file",
       {{kExchangeFile, "upper"}, {kExchangeFileLower, "lower"}},
       {{"JWC_TEMP.TXT=upper", "jwc_temp.txt=lower"}}},
      // Where the case-only rename keeps the case, the way through the
      // transient names is barred and the file keeps its lower-case name,
      // which finds it all the same.
      {"leftovers under the transient names are not replaced",
       {{kExchangeFileLower, "lower"}, {kTransient1, "left over 1"}, {kTransient2, "left over"}},
       {{"JWC_TEMP.TXT=lower", "JWC_x2x2.$$=left over 1", "JWC_x2x2.$$$=left over"},
        {"JWC_TEMP.TXT=lower", "JWC_x2x2.$$=left over 1", "JWC_x2x2.$$$=left over"},
        {"jwc_temp.txt=lower", "JWC_x2x2.$$=left over 1", "JWC_x2x2.$$$=left over"}}},
      {"a folder under the lower-case name stays",
       {{kExchangeFileLower, "/"}},
       {{"jwc_temp.txt/"}, {"jwc_temp.txt/"}, {"jwc_temp.txt/"}}},
      {"a drawing under the first transient name is taken back",
       {{kTransient1, "drawing"}},
       {{"JWC_TEMP.TXT=drawing"}, {"JWC_TEMP.TXT=drawing"}, {"JWC_TEMP.TXT=drawing"}}},
      {"a drawing under the second transient name is taken back",
       {{kTransient2, "drawing"}},
       {{"JWC_TEMP.TXT=drawing"}, {"JWC_TEMP.TXT=drawing"}, {"JWC_TEMP.TXT=drawing"}}},
      {"under both transient names, the second is the later",
       {{kTransient1, "older"}, {kTransient2, "drawing"}},
       {{"JWC_TEMP.TXT=drawing", "JWC_x2x2.$$=older"},
        {"JWC_TEMP.TXT=drawing", "JWC_x2x2.$$=older"},
        {"JWC_TEMP.TXT=drawing", "JWC_x2x2.$$=older"}}},
      {"a folder under a transient name is no drawing",
       {{kTransient2, "/"}},
       {{"JWC_x2x2.$$$/"}, {"JWC_x2x2.$$$/"}, {"JWC_x2x2.$$$/"}}},
      {"a transient leftover beside an exchange file stays",
       {{kExchangeFile, "upper"}, {kTransient2, "left over"}},
       {{"JWC_TEMP.TXT=upper", "JWC_x2x2.$$$=left over"},
        {"JWC_TEMP.TXT=upper", "JWC_x2x2.$$$=left over"},
        {"JWC_TEMP.TXT=upper", "JWC_x2x2.$$$=left over"}}},
  };
  for (const Case& c : cases) {
    for (size_t n = 0; n < c.after.size(); n++) {
      MemoryFileSystem fs(kAllNames[n]);
      SetUpFolder(fs, c.before);
      NormaliseExchangeName(fs);
      EXPECT_EQ(Held(fs), Sorted(c.after[n])) << c.name << ", names " << kNamesShown[n];
    }
  }
}

// The renames each way of comparing names takes: one step where it takes,
// the transient names where a case-only rename keeps the case; and then the
// drawing opens under the exchange file's own spelling.
TEST(ExchangeNamesInMemoryTest, RenamesTaken) {
  const std::vector<std::string> one_step = {"rename jwc_temp.txt JWC_TEMP.TXT"};
  const std::vector<std::string> renames[] = {
      one_step,
      one_step,
      {"rename jwc_temp.txt JWC_TEMP.TXT", "rename jwc_temp.txt JWC_x2x2.$$",
       "rename JWC_x2x2.$$ JWC_x2x2.$$$", "rename JWC_x2x2.$$$ JWC_TEMP.TXT"},
  };
  for (size_t n = 0; n < 3; n++) {
    MemoryFileSystem fs(kAllNames[n]);
    fs.PutFile(kExchangeFileLower, "lower");
    NormaliseExchangeName(fs);
    EXPECT_EQ(fs.log(), renames[n]) << kNamesShown[n];
    EXPECT_TRUE(fs.HasEntrySpelled(kExchangeFile)) << kNamesShown[n];
    std::unique_ptr<ReadHandle> file = fs.OpenToRead(kExchangeFile, nullptr);
    ASSERT_NE(file, nullptr) << kNamesShown[n];
    char buf[16];
    size_t got = 0;
    EXPECT_TRUE(file->Read(buf, sizeof buf, &got));
    EXPECT_EQ(std::string(buf, got), "lower") << kNamesShown[n];

    MemoryFileSystem upper(kAllNames[n]);
    upper.PutFile(kExchangeFile, "upper");
    NormaliseExchangeName(upper);
    EXPECT_EQ(upper.log(), std::vector<std::string>())
        << "no rename of JWC_TEMP.TXT, names " << kNamesShown[n];
  }
}

// Where a rename is refused, the file goes through the transient names; a
// rename refused there sends it back to its own name.
TEST(ExchangeNamesInMemoryTest, RefusedRenamesLeaveTheFileUnderOneOfItsNames) {
  const Fault one_step = {Op::kRenameNoReplace, kExchangeFileLower};
  struct Case {
    const char* name;
    std::vector<Fault> faults;
    std::vector<std::string> after;
  } cases[] = {
      {"one step refused", {one_step}, {"JWC_TEMP.TXT=lower"}},
      {"first transient refused",
       {one_step, {Op::kRenameNoReplace, kExchangeFileLower, 2}},
       {"jwc_temp.txt=lower"}},
      {"second transient refused",
       {one_step, {Op::kRenameNoReplace, kTransient1}},
       {"jwc_temp.txt=lower"}},
      {"last step refused",
       {one_step, {Op::kRenameNoReplace, kTransient2}},
       {"jwc_temp.txt=lower"}},
  };
  for (const Case& c : cases) {
    for (size_t n = 0; n < 3; n++) {
      MemoryFileSystem memory(kAllNames[n]);
      memory.PutFile(kExchangeFileLower, "lower");
      FaultFileSystem fs(c.faults, &memory);
      NormaliseExchangeName(fs);
      EXPECT_EQ(Held(memory), c.after) << c.name << ", names " << kNamesShown[n];
    }
  }
}

// A power cut after any rename on the transient way, whether the folder's
// entries reached the disk or not, leaves the drawing under one name, and
// the next run gives it back its own.
TEST(ExchangeNamesInMemoryTest, PowerCutOnTheTransientWay) {
  const Survivors ends[] = {{false, Kept::kNone}, {true, Kept::kAll}};
  for (size_t n = 0; n < 3; n++) {
    for (size_t cut_after = 1; cut_after <= 3; cut_after++) {
      for (const Survivors& end : ends) {
        const std::string at = std::string("names ") + kNamesShown[n] + ", cut after rename " +
                               std::to_string(cut_after) +
                               (end.entries ? ", entries kept" : ", entries lost");
        MemoryFileSystem memory(kAllNames[n]);
        memory.PutFile(kExchangeFileLower, "lower");
        // The one step refused, so that the file takes the transient way.
        FaultFileSystem fs({{Op::kRenameNoReplace, kExchangeFileLower}}, &memory);
        memory.CutPowerAfter(cut_after);
        NormaliseExchangeName(fs);
        EXPECT_EQ(memory.log().size(), cut_after) << at;
        memory.PowerCut(end);
        std::vector<std::string> left = Held(memory);
        ASSERT_EQ(left.size(), 1u) << at;
        EXPECT_EQ(left[0].substr(left[0].find('=')), "=lower") << at;
        NormaliseExchangeName(memory);
        EXPECT_EQ(Held(memory), std::vector<std::string>({"JWC_TEMP.TXT=lower"})) << at;
      }
    }
  }
}

}  // namespace

}  // namespace ellfoci

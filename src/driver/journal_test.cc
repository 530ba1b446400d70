#include "driver/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "driver/exchange_names.h"
#include "files/sha256.h"
#include "support/forwarding_file_system.h"
#include "support/memory_file_system.h"
#include "support/run_in_memory.h"
#include "support/sample_drawings.h"

namespace ellfoci {

namespace {

const std::string kDrawing = kCommentAndEllipse + "ci 10 5 5 0 0 0.8 0\r\n";
const std::string kNextDrawing = "# the host's next drawing\r\nci 0 0 20 0 0 0.5 0\r\n";

// Refuses the rename in one step: the run takes the copy in place.
class RefusesReplace : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  bool ReplaceInOneStep(const char*, const char*, FileError*) override { return false; }
};

// What a run that nothing disturbs makes of input.
std::string OutputOf(const std::string& input) {
  MemoryFileSystem memory;
  memory.PutFile(kExchangeFile, input);
  EXPECT_EQ(RunCommand(memory, {}).status, 0);
  return memory.Contents(kExchangeFile);
}

TEST(JournalTest, HeaderReadsBackOnlyAsWritten) {
  JournalHeader header;
  header.input_size = 12;
  header.input_hash = Sha256Of("the drawing.");
  header.output_size = 345;
  header.output_hash = Sha256Of("the output");
  header.work.volume = 2049;
  header.work.index = 1234567;
  const std::string text = JournalHeaderText(header);
  JournalHeader got;
  size_t length = 0;
  ASSERT_TRUE(ParseJournalHeader(text + "the drawing.", &got, &length));
  EXPECT_EQ(length, text.size());
  EXPECT_EQ(got.input_size, 12u);
  EXPECT_EQ(got.input_hash, header.input_hash);
  EXPECT_EQ(got.output_size, 345u);
  EXPECT_EQ(got.output_hash, header.output_hash);
  EXPECT_TRUE(got.work == header.work);
  // Any byte changed, any line cut short, and it is no header.
  for (size_t at = 0; at < text.size(); at++) {
    std::string changed = text;
    changed[at] = changed[at] == '1' ? '2' : '1';
    EXPECT_FALSE(ParseJournalHeader(changed, &got, &length)) << at;
    EXPECT_FALSE(ParseJournalHeader(text.substr(0, at), &got, &length)) << at;
  }
}

// The folder's files that are not the exchange file: none is left after a
// run that ended well.
std::vector<std::string> Left(const MemoryFileSystem& memory) {
  std::vector<std::string> names = memory.StoredNames();
  names.erase(std::remove(names.begin(), names.end(), kExchangeFile), names.end());
  return names;
}

// A kill after every operation of a run that copies in place, then a run:
// the exchange file holds the output of the drawing, and no file of the
// command's is left; with the host's next drawing written in between, the
// output of that drawing.
TEST(JournalTest, KillAfterEveryOperationOfACopyInPlaceThenARun) {
  const std::string output = OutputOf(kDrawing);
  const std::string next_output = OutputOf(kNextDrawing);
  MemoryFileSystem plain;
  plain.PutFile(kExchangeFile, kDrawing);
  {
    RefusesReplace refuses(plain);
    ASSERT_EQ(RunCommand(refuses, {}).status, 0);
  }
  const size_t ops = plain.log().size();
  ASSERT_NE(std::find(plain.log().begin(), plain.log().end(), "create JWC_TEMP.JNL"),
            plain.log().end());
  for (size_t n = 1; n <= ops; n++) {
    for (bool host_writes : {false, true}) {
      const std::string at = std::to_string(n) + " " + plain.log()[n - 1] +
                             (host_writes ? ", the host's next drawing" : "");
      MemoryFileSystem memory;
      memory.PutFile(kExchangeFile, kDrawing);
      memory.CutPowerAfter(n);
      {
        RefusesReplace refuses(memory);
        RunCommand(refuses, {});
      }
      // A kill: the process goes, everything it handed the system stays.
      memory.PowerCut({true, Kept::kAll});
      if (host_writes) memory.PutFile(kExchangeFile, kNextDrawing);
      Shown next = RunCommand(memory, {});
      EXPECT_EQ(next.status, 0) << at << ": " << next.err;
      EXPECT_EQ(Left(memory), std::vector<std::string>()) << at;
      const std::string result = memory.Contents(kExchangeFile);
      if (host_writes) {
        EXPECT_EQ(result, next_output) << at;
      } else if (n < ops - 1) {
        EXPECT_EQ(result, output) << at;
      } else {
        // Killed once the journal had gone: the run had finished, and the
        // next one works on its output.
        EXPECT_EQ(result, OutputOf(output)) << at;
      }
    }
  }
}

// The folder after a copy in place stopped after its nth write over the
// exchange file: the journal, the output in the work file, and the
// exchange file part output, part drawing.
void StopCopyAfterWrite(MemoryFileSystem& memory, size_t nth) {
  memory.PutFile(kExchangeFile, kDrawing);
  MemoryFileSystem probe;
  probe.PutFile(kExchangeFile, kDrawing);
  {
    RefusesReplace refuses(probe);
    RunCommand(refuses, {});
  }
  size_t writes = 0, cut_after = 0;
  for (size_t i = 0; i < probe.log().size() && cut_after == 0; i++) {
    if (probe.log()[i] == "write JWC_TEMP.TXT" && ++writes == nth) cut_after = i + 1;
  }
  std::unique_ptr<MemoryFileSystem> stopped = MemoryFileSystem::InFolderOf(memory);
  stopped->CutPowerAfter(cut_after);
  RefusesReplace refuses(*stopped);
  RunCommand(refuses, {});
  memory.PowerCut({true, Kept::kAll});
}

// What the exchange file holds after a stopped copy, as the next run finds
// it: a stopped copy's bytes, as a cut may leave them too, are undone; a
// drawing written since is worked on; a file whose size no copy gives is
// not even read.
TEST(JournalTest, WhatTheExchangeFileHoldsBesideAJournal) {
  const std::string output = OutputOf(kDrawing);
  ASSERT_GT(output.size(), kDrawing.size());
  std::string zeros_in_the_output = output;
  std::fill(zeros_in_the_output.begin() + 10, zeros_in_the_output.begin() + 30, '\0');
  std::string same_size_other = kDrawing;
  same_size_other[5] = 'X';
  std::string mixed = output.substr(0, 20) + kDrawing.substr(20);
  std::string too_long = output + "# one line more\r\n";
  struct Case {
    const char* name;
    std::string exchange;
    std::string result;
    size_t opens;  // of the exchange file, the count's included
  } cases[] = {
      {"the drawing", kDrawing, output, 2},
      {"the whole output", output, output, 2},
      {"part output, part drawing", mixed, output, 2},
      {"zeros where the bytes did not reach the disk", zeros_in_the_output, output, 2},
      {"all zeros", std::string(output.size(), '\0'), output, 2},
      {"a drawing of the same size, written since", same_size_other, OutputOf(same_size_other), 2},
      {"the host's next drawing", kNextDrawing, OutputOf(kNextDrawing), 1},
      {"longer than any copy makes it", too_long, OutputOf(too_long), 1},
  };
  for (const Case& c : cases) {
    MemoryFileSystem memory;
    StopCopyAfterWrite(memory, 3);
    ASSERT_NE(memory.Contents(kJournalFile), "-") << c.name;
    memory.PutFile(kExchangeFile, c.exchange);
    Shown next = RunCommand(memory, {});
    EXPECT_EQ(next.status, 0) << c.name << ": " << next.err;
    EXPECT_EQ(memory.Contents(kExchangeFile), c.result) << c.name;
    EXPECT_EQ(Left(memory), std::vector<std::string>()) << c.name;
    EXPECT_EQ(static_cast<size_t>(
                  std::count(memory.log().begin(), memory.log().end(), "open JWC_TEMP.TXT")),
              c.opens)
        << c.name;
  }
}

// Without its work file, only the output's digest tells a finished copy;
// any other byte of the output is taken for a drawing written since.
TEST(JournalTest, WorkFileGoneBesideAJournal) {
  const std::string output = OutputOf(kDrawing);
  for (const std::string& exchange : {kDrawing, output}) {
    MemoryFileSystem memory;
    StopCopyAfterWrite(memory, 3);
    memory.PutFile(kExchangeFile, exchange);
    ASSERT_TRUE(memory.Remove(kWorkFile, nullptr));
    EXPECT_EQ(RunCommand(memory, {}).status, 0);
    EXPECT_EQ(memory.Contents(kExchangeFile), output) << exchange.size();
    EXPECT_EQ(Left(memory), std::vector<std::string>());
  }
}

// A journal cut at any length is not whole: it goes, and the drawing is
// worked on as it stands.
TEST(JournalTest, JournalCutPartWay) {
  MemoryFileSystem whole;
  StopCopyAfterWrite(whole, 3);
  const std::string journal = whole.Contents(kJournalFile);
  ASSERT_NE(journal, "-");
  const std::string output = OutputOf(kDrawing);
  for (size_t cut = 0; cut < journal.size(); cut++) {
    MemoryFileSystem memory;
    memory.PutFile(kExchangeFile, kDrawing);
    memory.PutFile(kWorkFile, output);
    memory.PutFile(kJournalFile, journal.substr(0, cut));
    EXPECT_EQ(RunCommand(memory, {}).status, 0) << cut;
    EXPECT_EQ(memory.Contents(kExchangeFile), output) << cut;
    EXPECT_EQ(Left(memory), std::vector<std::string>()) << cut;
  }
}

// A read-only work file with no journal beside it is an ordinary leftover:
// an old -t1 output, an empty file, one a backup tool made read-only.
TEST(JournalTest, ReadOnlyLeftoverWithoutAJournal) {
  const std::string output = OutputOf(kDrawing);
  for (const std::string& leftover : {output, std::string(), std::string("# old -t1 output\r\n")}) {
    MemoryFileSystem memory;
    memory.PutFile(kExchangeFile, kDrawing);
    memory.PutFile(kWorkFile, leftover);
    memory.SetReadOnly(kWorkFile, true);
    Shown shown = RunCommand(memory, {});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(memory.Contents(kExchangeFile), output);
    EXPECT_EQ(Left(memory), std::vector<std::string>());
  }
}

}  // namespace

}  // namespace ellfoci

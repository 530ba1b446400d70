#include "driver/exchange_replace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "driver/steps.h"
#include "support/exchange_replace_support.h"
#include "support/expected_lines.h"
#include "support/fault_file_system.h"
#include "support/scratch_folder.h"
#include "support/scratch_test.h"

namespace ellfoci {

namespace {

using ExchangeReplaceTest = ScratchTest;

TEST_F(ExchangeReplaceTest, OutputTakesThePlaceOfTheExchangeFile) {
  const std::string output = LongOutput();
  struct Case {
    const char* name;
    bool exchange_exists;
  } cases[] = {{"over the exchange file", true}, {"with no exchange file left", false}};
  for (const Case& c : cases) {
    ScratchFolder folder;
    if (c.exchange_exists) WriteFile("exchange", kReplaceInput);
    EXPECT_EQ(WriteAndReplace(*fs, output, "work", "exchange"), "0 - -") << c.name;
    EXPECT_EQ(ReadFile("exchange"), WithCrLf(output)) << c.name;
    EXPECT_EQ(ReadFile("work"), "-") << c.name << ": the work file is gone";
  }
}

// Refusals come before anything changes: the drawing stays as the host
// wrote it and the output stays in the work file.
void ExpectRefusedUntouched(FileSystem& fs, const char* what) {
  std::string before = ReadFile("exchange");
  EXPECT_EQ(WriteAndReplace(fs, "# out\n", "work", "exchange"), "-1 open exchange") << what;
  EXPECT_EQ(ReadFile("exchange"), before) << what;
  EXPECT_EQ(ReadFile("work"), "# out\r\n") << what << ": the output is kept";
}

TEST_F(ExchangeReplaceTest, ExchangeFileThatIsAFolderIsRefusedUntouched) {
  ASSERT_TRUE(MakeFolder("exchange"));
  ExpectRefusedUntouched(*fs, "a folder");
}

// Whoever runs the command, root too: the mode or the attribute says so.
TEST_F(ExchangeReplaceTest, ReadOnlyExchangeFileIsRefusedUntouched) {
  ScratchFolder folder;
  WriteFile("exchange", kReplaceInput);
  SetReadOnly("exchange", true);
  ExpectRefusedUntouched(*fs, "a read-only file");
  SetReadOnly("exchange", false);
}

// Each step of the copy-back made to fail in turn: the exchange file is the
// host's or the whole output, and wherever the copy-back did not finish the
// work file holds the whole output, with the journal beside it where the
// exchange file holds neither (or may not: the close after the copy
// failed).
TEST_F(ExchangeReplaceTest, EveryFailureKeepsTheOutput) {
  const std::string output = "# out\nlg14\n";
  const std::string out_in_file = WithCrLf(output);
  const std::string input = kReplaceInput;
  const Fault refused = {Op::kReplaceInOneStep, "work"};
  struct Case {
    const char* name;
    std::vector<Fault> faults;
    const char* outcome;
    std::string exchange_after, work_after;  // "-": no such file
    bool journal_left = false;
  } cases[] = {
      {"no fault", {}, "0 - -", out_in_file, "-"},
      {"work file not kept on the disk",
       {{Op::kSync, "work"}},
       "-1 write work",
       input,
       out_in_file},
      {"work file's close fails", {{Op::kClose, "work"}}, "1 write work", input, out_in_file},
      {"exchange file may not be written",
       {{Op::kMayWrite, "exchange"}},
       "-1 open exchange",
       input,
       out_in_file},
      {"rename refused: the copy in place", {refused}, "0 - -", out_in_file, "-"},
      {"copy in place: work file does not open",
       {refused, {Op::kOpenToRead, "work"}},
       "-1 open work",
       input,
       out_in_file},
      {"copy in place: the first read of the work file fails",
       {refused, {Op::kRead, "work"}},
       "-1 read work",
       input,
       out_in_file},
      {"copy in place: the read at the work file's end fails",
       {refused, {Op::kRead, "work", 2, kStepCopyInPlace}},
       "-1 read work",
       input,
       out_in_file},
      {"copy in place: the journal cannot be written",
       {refused, {Op::kWrite, kTestJournal}},
       "-1 write journal",
       input,
       out_in_file},
      {"copy in place: the folder's entries do not reach the disk",
       {refused, {Op::kSyncFolder, "", 1, kStepJournal}},
       "-1 write journal",
       input,
       out_in_file},
      {"copy in place: exchange file does not open",
       {refused, {Op::kOpenToOverwrite, "exchange"}},
       "-1 open exchange",
       input,
       out_in_file},
      {"copy in place: no room on the disk",
       {refused, {Op::kNoRoom, "exchange"}},
       "-1 write exchange",
       input,
       out_in_file},
      {"copy in place: the first write fails",
       {refused, {Op::kWrite, "exchange"}},
       "-1 write exchange",
       input,
       out_in_file},
      {"copy in place: the second write fails",
       {refused, {Op::kWrite, "exchange", 2}},
       "-1 write exchange",
       input,
       out_in_file},
      {"copy in place: half the write goes through",
       {refused, {Op::kShortWrite, "exchange"}},
       "-1 write exchange",
       input,
       out_in_file},
      {"copy in place: the flush fails",
       {refused, {Op::kFlush, "exchange"}},
       "-1 write exchange",
       input,
       out_in_file},
      {"copy in place: the end cannot be set",
       {refused, {Op::kCut, "exchange"}},
       "-1 write exchange",
       input,
       out_in_file},
      {"copy in place: not kept on the disk",
       {refused, {Op::kSync, "exchange"}},
       "-1 write exchange",
       input,
       out_in_file},
      {"copy in place: not kept, and the drawing cannot go back",
       {refused, {Op::kSync, "exchange"}, {Op::kOpenToOverwrite, "exchange", 1, kStepPutBack}},
       "-1 write exchange",
       out_in_file,  // cut, though not known to be on the disk
       out_in_file,
       true},
      {"copy in place: half written, and the drawing cannot go back",
       {refused, {Op::kShortWrite, "exchange"}, {Op::kWrite, "exchange", 1, kStepPutBack}},
       "-1 write exchange",
       "# o" + input.substr(3),
       out_in_file,
       true},
      {"copy in place: the close fails",
       {refused, {Op::kClose, "exchange"}},
       "-1 write exchange",
       out_in_file,
       out_in_file,
       true},
      {"copy in place: the work file stays",
       {refused, {Op::kRemove, "work"}},
       "0 - -",
       out_in_file,
       out_in_file},
      {"the folder's entries do not reach the disk after the rename",
       {{Op::kSyncFolder, ""}},
       "-1 write exchange",
       out_in_file,
       "-"},
      {"copy in place: the journal does not go",
       {refused, {Op::kRemove, kTestJournal}},
       "-1 write journal",
       out_in_file,
       out_in_file,
       true},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    FaultFileSystem faulty(c.faults);
    WriteFile("exchange", input);
    EXPECT_EQ(WriteAndReplace(faulty, output, "work", "exchange"), c.outcome) << c.name;
    EXPECT_EQ(ReadFile("exchange"), c.exchange_after) << c.name;
    EXPECT_EQ(ReadFile("work"), c.work_after) << c.name;
    EXPECT_EQ(ReadFile(kTestJournal) != "-", c.journal_left) << c.name;
  }
}

}  // namespace

}  // namespace ellfoci

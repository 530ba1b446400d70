// Power cuts after every operation of every kind of run, on the file system
// in memory: whatever a cut leaves, with the folder's entries kept or lost
// and each file's unsynced bytes kept, lost, kept as a size without its
// bytes or torn in its latest write, the exchange file is never empty, and
// the next run brings it back to the drawing and gives that drawing's
// output (or the output's, where the first run had finished), with no file
// of the command's left.
//
// Run with ELLFOCI_SHOW_POWER_CUTS set to print, for each run kind, every
// operation and what cuts right after it left: the exchange file (input,
// output or cut) with the journal where one stands, and what the next run
// made of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "driver/exchange_names.h"
#include "driver/journal.h"
#include "files/file_system.h"
#include "support/fault_file_system.h"
#include "support/forwarding_file_system.h"
#include "support/memory_file_system.h"
#include "support/run_in_memory.h"
#include "support/sample_drawings.h"

namespace ellfoci {

namespace {

const std::string kInput = kCommentAndEllipse + "ci 10 5 5 0 0 0.8 0\r\n";

// Refuses the rename in one step, as a system does where another program
// holds the exchange file: the run takes the copy in place.
class RefusesReplace : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  bool ReplaceInOneStep(const char* /*from*/, const char* /*to*/, FileError* /*why*/) override {
    return false;
  }
};

// What a run that nothing disturbs makes of input, in a folder of its own.
std::string OutputOf(const std::string& input) {
  static std::map<std::string, std::string> made;
  auto known = made.find(input);
  if (known != made.end()) return known->second;
  MemoryFileSystem memory;
  memory.PutFile(kExchangeFile, input);
  EXPECT_EQ(RunCommand(memory, {}).status, 0);
  return made[input] = memory.Contents(kExchangeFile);
}

// The host's drawing in the folder, as the host writes it.
void PutDrawing(MemoryFileSystem& memory) { memory.PutFile(kExchangeFile, kInput); }
void PutLowerCaseDrawing(MemoryFileSystem& memory) { memory.PutFile(kExchangeFileLower, kInput); }
// The folder after a copy in place killed half-way: the journal, the
// output in the work file, the exchange file part output, part drawing.
// The stopped run is another process, with a log of its own.
void PutStoppedCopy(MemoryFileSystem& memory) {
  PutDrawing(memory);
  std::unique_ptr<MemoryFileSystem> earlier = MemoryFileSystem::InFolderOf(memory);
  RefusesReplace refuses(*earlier);
  FaultFileSystem dying({{Op::kDieAfterWrite, kExchangeFile, 4}}, &refuses);
  RunCommand(dying, {});
  EXPECT_TRUE(dying.dead());
  EXPECT_NE(memory.Contents(kJournalFile), "-");
}

// A kind of run, and the folder it starts in.
struct RunKind {
  const char* name;
  Names names;
  void (*set_up)(MemoryFileSystem& memory);
  bool copy_in_place;    // the rename in one step refused
  const char* must_log;  // an operation only this kind makes
};

const RunKind kKinds[] = {
    {"the replace in one step", Names::kExact, PutDrawing, false,
     "replace JWC_TEMP.$$$ JWC_TEMP.TXT"},
    {"the copy in place", Names::kExact, PutDrawing, true, "create JWC_TEMP.JNL"},
    {"jwc_temp.txt, names that ignore case", Names::kIgnoreCase, PutLowerCaseDrawing, false,
     "rename jwc_temp.txt JWC_TEMP.TXT"},
    {"jwc_temp.txt, a case-only rename that keeps the case", Names::kIgnoreCaseRenameKeepsCase,
     PutLowerCaseDrawing, false, "rename JWC_x2x2.$$$ JWC_TEMP.TXT"},
    {"after a stopped copy, the replace in one step", Names::kExact, PutStoppedCopy, false,
     "remove JWC_TEMP.JNL"},
    {"after a stopped copy, the copy in place", Names::kExact, PutStoppedCopy, true, "sync folder"},
};

// Runs the command on memory, as kind has it.
Shown RunAs(MemoryFileSystem& memory, const RunKind& kind) {
  if (!kind.copy_in_place) return RunCommand(memory, {});
  RefusesReplace refuses(memory);
  return RunCommand(refuses, {});
}

// Where the drawing stands after a cut: the exchange file under either
// spelling or, with none, the transient name a run takes it back from; its
// bytes ("-" for none) and the name it is stored under.
std::pair<std::string, std::string> Drawing(MemoryFileSystem& memory) {
  for (const char* name : {kExchangeFile, kExchangeFileLower, kTransient2, kTransient1}) {
    if (memory.HasEntrySpelled(name) && memory.Contents(name) != "-") {
      return {memory.Contents(name), name};
    }
  }
  return {"-", ""};
}

// Whether the folder holds a whole journal of a copy over kInput.
bool WholeJournal(const MemoryFileSystem& memory) {
  const std::string journal = memory.Contents(kJournalFile);
  JournalHeader header;
  size_t length = 0;
  return journal != "-" && ParseJournalHeader(journal, &header, &length) &&
         journal.substr(length) == kInput;
}

// What a file holds, as a row tells it: anything but the input, the whole
// output or no file is cut.
const char* Show(const std::string& bytes, const std::string& output) {
  return bytes == kInput   ? "input"
         : bytes == output ? "output"
         : bytes == "-"    ? "none"
         : bytes.empty()   ? "EMPTY"
                           : "cut";
}

// Every way a cut can leave the files that had unsynced bytes: the
// folder's entries kept or lost, and each of those files on its own kept,
// lost, kept as a size without its bytes, or torn.
std::vector<Survivors> EveryEnd(const std::vector<std::string>& unsynced) {
  const Kept each[] = {Kept::kNone, Kept::kAll, Kept::kSizeOnly, Kept::kTorn};
  std::vector<Survivors> ends;
  size_t combinations = 1;
  for (size_t i = 0; i < unsynced.size(); i++) combinations *= 4;
  for (bool entries : {false, true}) {
    for (size_t c = 0; c < combinations; c++) {
      Survivors end{entries, Kept::kNone};
      for (size_t i = 0, rest = c; i < unsynced.size(); i++, rest /= 4) {
        end.files.emplace_back(unsynced[i], each[rest % 4]);
      }
      ends.push_back(end);
    }
  }
  return ends;
}

// Prints a run kind's rows, an operation and what cuts after it left,
// with the rows that follow alike as one.
void PrintRows(const char* kind, const std::vector<std::string>& ops,
               const std::vector<std::string>& left) {
  printf("%s:\n", kind);
  for (size_t from = 0, to = 0; from < ops.size(); from = to) {
    while (to < ops.size() && ops[to] == ops[from] && left[to] == left[from]) to++;
    std::string at = std::to_string(from + 1);
    if (to > from + 1) at += "-" + std::to_string(to);
    printf("  %-7s %s | %s\n", at.c_str(), ops[from].c_str(), left[from].c_str());
  }
}

TEST(PowerCutTest, AfterEveryOperationOfEveryKindOfRun) {
  const std::string output = OutputOf(kInput);
  ASSERT_NE(output.find("L1 + L2"), std::string::npos) << output;
  const bool show = std::getenv("ELLFOCI_SHOW_POWER_CUTS") != nullptr;
  for (const RunKind& kind : kKinds) {
    MemoryFileSystem plain(kind.names);
    kind.set_up(plain);
    Shown done = RunAs(plain, kind);
    ASSERT_EQ(done.status, 0) << kind.name << ": " << done.err;
    ASSERT_EQ(plain.StoredNames(), std::vector<std::string>({kExchangeFile})) << kind.name;
    ASSERT_EQ(plain.Contents(kExchangeFile), output) << kind.name;
    const std::vector<std::string> ops = plain.log();
    ASSERT_NE(std::find(ops.begin(), ops.end(), kind.must_log), ops.end()) << kind.name;
    std::vector<std::string> left;
    for (size_t n = 1; n <= ops.size(); n++) {
      // Which files a cut right here may leave in more than one way.
      MemoryFileSystem probe(kind.names);
      kind.set_up(probe);
      probe.CutPowerAfter(n);
      RunAs(probe, kind);
      std::set<std::string> outcomes;
      for (const Survivors& end : EveryEnd(probe.UnsyncedFiles())) {
        std::string at = std::string(kind.name) + ", cut after " + std::to_string(n) + " (" +
                         ops[n - 1] + "), entries " + (end.entries ? "kept" : "lost");
        for (const auto& [name, kept] : end.files) {
          at += ", " + name + " " + std::to_string(static_cast<int>(kept));
        }
        MemoryFileSystem memory(kind.names);
        kind.set_up(memory);
        memory.CutPowerAfter(n);
        RunAs(memory, kind);
        ASSERT_EQ(memory.log(), std::vector<std::string>(
                                    ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(n)))
            << at;
        memory.PowerCut(end);

        const auto [drawing, drawing_name] = Drawing(memory);
        const bool journal = WholeJournal(memory);
        // Never an empty exchange file, and never one that is neither the
        // drawing nor the output without a whole journal to undo it by.
        EXPECT_FALSE(drawing.empty()) << at;
        EXPECT_TRUE(journal || drawing == kInput || drawing == output)
            << at << ": the drawing is " << Show(drawing, output);

        Shown next = RunAs(memory, kind);
        EXPECT_EQ(next.status, 0) << at << ": " << next.err;
        EXPECT_EQ(next.err, "") << at;
        EXPECT_EQ(memory.StoredNames(), std::vector<std::string>({kExchangeFile})) << at;
        const std::string result = memory.Contents(kExchangeFile);
        EXPECT_TRUE(result == output ||
                    (!journal && drawing == output && result == OutputOf(output)))
            << at << ": the drawing was " << Show(drawing, output) << ", the result "
            << Show(result, output);
        outcomes.insert(std::string(Show(drawing, output)) +
                        (drawing_name == kExchangeFile ? "" : " as " + drawing_name) +
                        (journal ? " +journal" : "") + " -> " +
                        (result == output ? "output" : "output again"));
      }
      std::string row;
      for (const std::string& o : outcomes) row += (row.empty() ? "" : "; ") + o;
      left.push_back(row);
    }
    if (show) PrintRows(kind.name, ops, left);
  }
}

// Whether every `earlier` of the log after its first `after` comes before
// the first `later` after it, and all three are there: `after` marks where
// the part of the log that is asked about begins.
bool AllBefore(const std::vector<std::string>& log, const std::string& earlier,
               const std::string& later, const std::string& after = "") {
  auto from = after.empty() ? log.begin() : std::find(log.begin(), log.end(), after);
  if (from == log.end()) return false;
  auto first_later = std::find(from, log.end(), later);
  auto last_earlier =
      std::find(std::make_reverse_iterator(first_later), std::make_reverse_iterator(from), earlier);
  return first_later != log.end() && last_earlier != std::make_reverse_iterator(from) &&
         std::count(first_later, log.end(), earlier) == 0;
}

// The output is on the disk before the exchange file's name leads to it,
// and the name before the run ends; in a copy in place the journal and the
// folder's entries are on the disk before the first byte of the exchange
// file is written over, and the journal goes only once the copy is on the
// disk, before the work file.
TEST(PowerCutTest, OutputReachesTheDiskBeforeTheExchangeFileChanges) {
  struct Order {
    const char* earlier;
    const char* later;
  };
  // The folder sync that a run starts with, to know it can, is not asked
  // about: the orders are asked after the work file is made.
  const std::vector<Order> replace = {
      {"write JWC_TEMP.$$$", "sync JWC_TEMP.$$$"},
      {"sync JWC_TEMP.$$$", "replace JWC_TEMP.$$$ JWC_TEMP.TXT"},
      {"replace JWC_TEMP.$$$ JWC_TEMP.TXT", "sync folder"},
  };
  const std::vector<Order> copy = {
      {"write JWC_TEMP.$$$", "sync JWC_TEMP.$$$"},  {"sync JWC_TEMP.$$$", "create JWC_TEMP.JNL"},
      {"write JWC_TEMP.JNL", "sync JWC_TEMP.JNL"},  {"sync JWC_TEMP.JNL", "sync folder"},
      {"sync folder", "write JWC_TEMP.TXT"},        {"write JWC_TEMP.TXT", "sync JWC_TEMP.TXT"},
      {"sync JWC_TEMP.TXT", "remove JWC_TEMP.JNL"}, {"remove JWC_TEMP.JNL", "remove JWC_TEMP.$$$"},
  };
  for (const RunKind& kind : {kKinds[0], kKinds[1]}) {
    MemoryFileSystem memory;
    memory.PutFile(kExchangeFile, kInput);
    ASSERT_EQ(RunAs(memory, kind).status, 0) << kind.name;
    std::string log;
    for (const std::string& op : memory.log()) log += "\n  " + op;
    for (const Order& o : kind.copy_in_place ? copy : replace) {
      EXPECT_TRUE(AllBefore(memory.log(), o.earlier, o.later, "create JWC_TEMP.$$$"))
          << kind.name << ": " << o.earlier << " before " << o.later << log;
    }
  }
}

}  // namespace

}  // namespace ellfoci

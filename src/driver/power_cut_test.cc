// Power cuts after every operation of a whole run, on the file system in
// memory: whatever a cut leaves, the exchange file is the host's drawing or
// the whole output, or the marked work file holds the whole output, and the
// next run either refuses, touching nothing, or ends the work.
//
// Run with ELLFOCI_SHOW_POWER_CUTS set to print, for each run kind, every
// operation and what a cut right after it left under each of the four ends
// of what survives (memory_file_system.h): "lost" (only what reached the
// disk), "entries kept", "bytes kept", "all kept" (as after a kill).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/exchange_names.h"
#include "files/file_system.h"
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

// A kind of run, and where the host left its drawing.
struct RunKind {
  const char* name;
  Names names;
  const char* stored_as;
  bool copy_in_place;    // the rename in one step refused
  const char* must_log;  // an operation only this kind makes
};

const RunKind kKinds[] = {
    {"the replace in one step", Names::kExact, kExchangeFile, false,
     "replace JWC_TEMP.$$$ JWC_TEMP.TXT"},
    {"the copy in place", Names::kExact, kExchangeFile, true, "overwrite JWC_TEMP.TXT"},
    {"jwc_temp.txt, names that ignore case", Names::kIgnoreCase, kExchangeFileLower, false,
     "rename jwc_temp.txt JWC_TEMP.TXT"},
    {"jwc_temp.txt, a case-only rename that keeps the case", Names::kIgnoreCaseRenameKeepsCase,
     kExchangeFileLower, false, "rename JWC_x2x2.$$$ JWC_TEMP.TXT"},
};

// Runs the command on memory, as kind has it.
Shown RunAs(MemoryFileSystem& memory, const RunKind& kind) {
  if (!kind.copy_in_place) return RunCommand(memory, {});
  RefusesReplace refuses(memory);
  return RunCommand(refuses, {});
}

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

// Prints a run kind's rows, an operation and what cuts after it left,
// with the rows that follow alike as one.
void PrintRows(const char* kind, const std::vector<std::string>& ops,
               const std::vector<std::string>& left) {
  printf("%s:\n", kind);
  for (size_t from = 0, to = 0; from < ops.size(); from = to) {
    while (to < ops.size() && ops[to] == ops[from] && left[to] == left[from]) to++;
    std::string at = std::to_string(from + 1);
    if (to > from + 1) at += "-" + std::to_string(to);
    printf("  %-5s %s | %s\n", at.c_str(), ops[from].c_str(), left[from].c_str());
  }
}

// What a file holds, as a row tells it: anything but the input, the whole
// output or no file is cut.
const char* Show(const std::string& bytes, const std::string& output) {
  return bytes == kInput ? "input" : bytes == output ? "output" : bytes == "-" ? "none" : "cut";
}

TEST(PowerCutTest, AfterEveryOperationOfARun) {
  const std::string output = OutputOf(kInput);
  ASSERT_NE(output.find("L1 + L2"), std::string::npos) << output;
  const Survivors ends[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  const char* end_names[] = {"lost", "entries kept", "bytes kept", "all kept"};
  const bool show = std::getenv("ELLFOCI_SHOW_POWER_CUTS") != nullptr;
  for (const RunKind& kind : kKinds) {
    MemoryFileSystem plain(kind.names);
    plain.PutFile(kind.stored_as, kInput);
    Shown done = RunAs(plain, kind);
    ASSERT_EQ(done.status, 0) << kind.name << ": " << done.err;
    ASSERT_EQ(plain.StoredNames(), std::vector<std::string>({kExchangeFile})) << kind.name;
    ASSERT_EQ(plain.Contents(kExchangeFile), output) << kind.name;
    const std::vector<std::string> ops = plain.log();
    ASSERT_NE(std::find(ops.begin(), ops.end(), kind.must_log), ops.end()) << kind.name;
    std::vector<std::string> left;
    for (size_t n = 1; n <= ops.size(); n++) {
      std::string row;
      for (size_t e = 0; e < 4; e++) {
        const std::string at = std::string(kind.name) + ", cut after " + std::to_string(n) + " (" +
                               ops[n - 1] + "), " + end_names[e];
        MemoryFileSystem memory(kind.names);
        memory.PutFile(kind.stored_as, kInput);
        memory.CutPowerAfter(n);
        RunAs(memory, kind);
        ASSERT_EQ(memory.log(),
                  std::vector<std::string>(ops.begin(), ops.begin() + (std::ptrdiff_t)n))
            << at;
        memory.PowerCut(ends[e]);

        const auto [drawing, drawing_name] = Drawing(memory);
        const bool waits = memory.IsMarked(kWorkFile);
        const bool output_kept = waits && memory.Contents(kWorkFile) == output;
        // Only a copy in place ever marks the work file, and then only with
        // the whole output in it.
        EXPECT_TRUE(waits ? kind.copy_in_place && output_kept
                          : drawing == kInput || drawing == output)
            << at << ": the drawing is " << Show(drawing, output) << ", the work file "
            << (waits ? "marked" : "not marked") << " and holds "
            << Show(memory.Contents(kWorkFile), output);

        const std::string before = memory.Listing();
        Shown next = RunAs(memory, kind);
        row += std::string(e == 0 ? "" : " | ") + end_names[e] + ": " + Show(drawing, output) +
               (drawing_name == kExchangeFile ? "" : " as " + drawing_name) +
               (waits ? ", work marked" : "") + ", next " + std::to_string(next.status);
        if (waits && drawing != output) {
          EXPECT_EQ(next.status, -1) << at;
          EXPECT_EQ(next.err, "Cannot open file: JWC_TEMP.$$$ \n") << at;
          EXPECT_EQ(memory.Listing(), before) << at;
        } else {
          EXPECT_EQ(next.status, 0) << at << ": " << next.err;
          EXPECT_EQ(next.err, "") << at;
          EXPECT_EQ(memory.StoredNames(), std::vector<std::string>({kExchangeFile})) << at;
          EXPECT_EQ(memory.Contents(kExchangeFile), OutputOf(drawing)) << at;
        }
      }
      left.push_back(row);
    }
    if (show) PrintRows(kind.name, ops, left);
  }
}

// Whether every `earlier` of the log comes before the first `later`, and
// both are there.
bool AllBefore(const std::vector<std::string>& log, const std::string& earlier,
               const std::string& later) {
  auto first_later = std::find(log.begin(), log.end(), later);
  auto last_earlier = std::find(log.rbegin(), log.rend(), earlier);
  return first_later != log.end() && last_earlier != log.rend() &&
         last_earlier.base() <= first_later;
}

// The output is on the disk before the exchange file's name leads to it, and
// in a copy in place marked before the first byte of the exchange file is
// written over; the mark goes only once the copy is on the disk.
TEST(PowerCutTest, OutputReachesTheDiskBeforeTheExchangeFileChanges) {
  struct Order {
    const char* earlier;
    const char* later;
  };
  const std::vector<Order> replace = {
      {"write JWC_TEMP.$$$", "sync JWC_TEMP.$$$"},
      {"sync JWC_TEMP.$$$", "replace JWC_TEMP.$$$ JWC_TEMP.TXT"},
  };
  const std::vector<Order> copy = {
      {"write JWC_TEMP.$$$", "sync JWC_TEMP.$$$"},     {"sync JWC_TEMP.$$$", "mark JWC_TEMP.$$$"},
      {"mark JWC_TEMP.$$$", "overwrite JWC_TEMP.TXT"}, {"mark JWC_TEMP.$$$", "write JWC_TEMP.TXT"},
      {"write JWC_TEMP.TXT", "sync JWC_TEMP.TXT"},     {"sync JWC_TEMP.TXT", "unmark JWC_TEMP.$$$"},
      {"unmark JWC_TEMP.$$$", "remove JWC_TEMP.$$$"},
  };
  for (const RunKind& kind : {kKinds[0], kKinds[1]}) {
    MemoryFileSystem memory;
    memory.PutFile(kExchangeFile, kInput);
    ASSERT_EQ(RunAs(memory, kind).status, 0) << kind.name;
    std::string log;
    for (const std::string& op : memory.log()) log += "\n  " + op;
    for (const Order& o : kind.copy_in_place ? copy : replace) {
      EXPECT_TRUE(AllBefore(memory.log(), o.earlier, o.later))
          << kind.name << ": " << o.earlier << " before " << o.later << log;
    }
  }
}

}  // namespace

}  // namespace ellfoci

// A whole run of the command in the current folder, its console kept in
// memory: what the run tests share.
#ifndef ELLFOCI_TESTS_SUPPORT_RUN_IN_MEMORY_H_
#define ELLFOCI_TESTS_SUPPORT_RUN_IN_MEMORY_H_

#include <string>
#include <vector>

#include "driver/run.h"
#include "exchange/text_stream.h"
#include "files/file_system.h"

namespace ellfoci {

// What a run shows on the console and returns.
struct Shown {
  int status;
  std::string out, err;
};

// Runs the command with args (the program's name aside), every file
// operation through fs.
inline Shown RunCommand(FileSystem& fs, const std::vector<const char*>& args) {
  std::vector<char*> argv = {const_cast<char*>("ellfoci")};
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  Shown shown;
  TextWriter out = MemoryWriter(&shown.out);
  TextWriter err = MemoryWriter(&shown.err);
  shown.status = RunAndReport(static_cast<int>(argv.size()), argv.data(), fs, Console{out, err});
  return shown;
}

}  // namespace ellfoci

#endif  // ELLFOCI_TESTS_SUPPORT_RUN_IN_MEMORY_H_

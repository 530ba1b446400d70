// ellfoci: marks the foci of every ellipse in the host's exchange file.
//
// The one place the process ends: the run's exit status is main's.
#include <cstdio>
#include <memory>

#include "driver/run.h"
#include "exchange/text_stream.h"
#include "files/file_system.h"

int main(int argc, char** argv) {
  MakeOversizeWritesFail();
  TextWriter out = ConsoleWriter(stdout);
  TextWriter err = ConsoleWriter(stderr);
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  return RunAndReport(argc, argv, *fs, Console{out, err});
}

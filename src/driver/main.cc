// ellfoci: marks the foci of every ellipse in the host's exchange file.
//
// The one place the process ends: the run's exit status is main's.
#include <cstdio>
#include <memory>

#include "driver/console.h"
#include "driver/run.h"
#include "exchange/text_stream.h"
#include "files/file_system.h"

int main(int argc, char** argv) {
  ellfoci::MakeOversizeWritesFail();
  ellfoci::TextWriter out = ellfoci::ConsoleWriter(stdout);
  ellfoci::TextWriter err = ellfoci::ConsoleWriter(stderr);
  std::unique_ptr<ellfoci::FileSystem> fs = ellfoci::SystemFileSystem(ellfoci::ReplaceRetries());
  ellfoci::Console console{out, err, ellfoci::ConsoleLanguage()};
  return ellfoci::RunAndReport(argc, argv, *fs, console);
}

// ellfoci: marks the foci of every ellipse in the host's exchange file.
//
// The one place the process ends: the run's exit status is main's.
#include "annotate/run_state.h"
#include "driver/run.h"

int main(int argc, char** argv) {
  RunState rs;
  return RunCommand(rs, argc, argv);
}

// ellfoci: marks the foci of every ellipse in the host's exchange file.
#include "driver/run.h"
#include "driver/run_state.h"

int main(int argc, char** argv) {
  static RunState rs;
  return RunCommand(rs, argc, argv);
}

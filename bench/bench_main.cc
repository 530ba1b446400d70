// The microbenchmarks' entry point: loads the benchmark drawing, then runs
// the benchmarks Google Benchmark's command line selects.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_input.h"

int main(int argc, char** argv) {
  if (!ellfoci::LoadDrawing()) {
    fprintf(stderr, "Cannot read the benchmark drawing %s\n", ellfoci::DrawingFile());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

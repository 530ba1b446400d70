// The scanner over the benchmark drawing in memory, whole and by record kind.
//
// Each iteration is a fresh run from the drawing's first line to the restore
// block, with no file beneath it: what is left of the whole run's time once
// this is taken away is file traffic and process start.
#include <benchmark/benchmark.h>

#include <string>

#include "annotate/run_output.h"
#include "annotate/settings.h"
#include "bench_input.h"

namespace ellfoci {

namespace {

void Scan(benchmark::State& state, const std::string& input) {
  long lines = CountLines(input);
  size_t written = 0;
  for (auto _ : state) {
    // Every run starts from a fresh scan.
    MemoryRun run = ProcessInMemory(Settings{}, input, static_cast<unsigned>(lines));
    written = run.output.size();
    benchmark::DoNotOptimize(run.output.data());
  }
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
  state.counters["out_bytes"] = static_cast<double>(written);
}

void BM_ScanDrawing(benchmark::State& state) { Scan(state, DrawingContent()); }
BENCHMARK(BM_ScanDrawing)->Unit(benchmark::kMillisecond);

// One kind of record at a time, cut from the drawing so the values are its.
void BM_ScanKind(benchmark::State& state, const char* tags) { Scan(state, LinesTagged(tags)); }
// Each annotated ellipse writes fourteen records.
BENCHMARK_CAPTURE(BM_ScanKind, circles, "ci")->Unit(benchmark::kMillisecond);
// Read for their ends, written nowhere.
BENCHMARK_CAPTURE(BM_ScanKind, lines, "_")->Unit(benchmark::kMillisecond);
// Copied through.
BENCHMARK_CAPTURE(BM_ScanKind, comments, "#")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScanKind, attributes, "lg ly lt lc pn cn")->Unit(benchmark::kMillisecond);
// Dispatched and dropped.
BENCHMARK_CAPTURE(BM_ScanKind, points_texts, "pt ch")->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace ellfoci

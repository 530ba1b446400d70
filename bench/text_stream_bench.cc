// The line streams and the file copier over the benchmark drawing's file.
//
// A whole run passes over the data twice: the count and the scan; the
// copy in place, where the rename is refused, is a third. These measure one
// pass of each kind of traffic.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_input.h"
#include "exchange/file_streams.h"
#include "exchange/text_stream.h"
#include "files/file_system.h"
#include "files/whole_file.h"

namespace ellfoci {

namespace {

// A scratch file beside the drawing, in the build folder.
std::string ScratchFile() { return std::string(DrawingFile()) + ".scratch"; }

void BM_ReadChunkFile(benchmark::State& state) {
  TextReader in;
  char line[kChunkMax + 1];
  long chunks = 0;
  for (auto _ : state) {
    OpenFile(*SystemFileSystem(), DrawingFile(), in);
    chunks = 0;
    while (ReadChunk(in, line) != 0) chunks++;
    Close(in);
  }
  state.SetItemsProcessed(state.iterations() * chunks);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(DrawingContent().size()));
}
BENCHMARK(BM_ReadChunkFile)->Unit(benchmark::kMillisecond);

void BM_ReadChunkMemory(benchmark::State& state) {
  const std::string& content = DrawingContent();
  TextReader in;
  char line[kChunkMax + 1];
  for (auto _ : state) {
    in = MemoryReader(content.data(), content.size());
    while (ReadChunk(in, line) != 0) benchmark::DoNotOptimize(line);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(content.size()));
}
BENCHMARK(BM_ReadChunkMemory)->Unit(benchmark::kMillisecond);

// Writes the drawing line by line, as the scanner's records reach the file.
void BM_WriteTextFile(benchmark::State& state) {
  const std::string& content = DrawingContent();
  std::string name = ScratchFile();
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  for (auto _ : state) {
    remove(name.c_str());
    TextWriter out;
    OpenNewFile(*fs, name.c_str(), out);
    for (size_t start = 0, end; start < content.size(); start = end) {
      end = content.find('\n', start);
      end = end == std::string::npos ? content.size() : end + 1;
      WriteText(out, content.data() + start, end - start);
    }
    Close(out);
  }
  remove(name.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(content.size()));
}
BENCHMARK(BM_WriteTextFile)->Unit(benchmark::kMillisecond);

// One pass of the copy in place: the output read whole, then written over
// the exchange file and taken to the disk.
void BM_CopyInPlace(benchmark::State& state) {
  std::string name = ScratchFile();
  fclose(fopen(name.c_str(), "wb"));
  std::unique_ptr<FileSystem> fs = SystemFileSystem();
  std::string output;
  Written written;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadWholeFile(*fs, DrawingFile(), &output, nullptr));
    benchmark::DoNotOptimize(WriteOver(*fs, name.c_str(), output, nullptr, &written, nullptr));
  }
  remove(name.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(DrawingContent().size()));
}
BENCHMARK(BM_CopyInPlace)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace ellfoci

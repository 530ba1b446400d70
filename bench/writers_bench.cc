// The record writers, one record per iteration, beside the bare conversion.
//
// The values are the kind an annotation writes: coordinates of a few
// thousand units with all their binary digits, cycled from a fixed table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "exchange/text_stream.h"
#include "exchange/writers.h"
#include "numeric/fixed_format.h"

namespace ellfoci {

namespace {

constexpr int kValues = 1024;  // a power of two, for the cycling mask

const double* Values() {
  static double values[kValues];
  static bool ready = false;
  if (!ready) {
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
    for (double& v : values) v = coordinate(gen);
    ready = true;
  }
  return values;
}

// Runs write(out, v, i) once per iteration onto a memory stream that is
// emptied now and then, so it stays in cache. i steps by four: a record may
// take v[i] to v[i + 3].
template <typename Write>
void WriteRecords(benchmark::State& state, Write write) {
  const double* v = Values();
  std::string mem;
  TextWriter out;
  out = MemoryWriter(&mem);
  unsigned i = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    write(out, v, i & (kValues - 1));
    i += 4;
    if (mem.size() > 1 << 16) {
      bytes += mem.size();
      mem.clear();
    }
  }
  bytes += mem.size();
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The bare cost of one "%.12f", the conversion most records are made of.
void BM_Snprintf12f(benchmark::State& state) {
  const double* v = Values();
  char buf[64];
  unsigned i = 0;
  for (auto _ : state) {
    int n = snprintf(buf, sizeof buf, "%.12f", v[i++ & (kValues - 1)]);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buf);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Snprintf12f);

// Reals of every size a drawing holds, 0.001 to 100000 spread evenly over
// the decades, either sign, and a few whole numbers: more of them than a
// branch predictor learns by heart, as a drawing's are.
constexpr int kVariedValues = 1 << 16;

const double* VariedValues() {
  static double values[kVariedValues];
  static bool ready = false;
  if (!ready) {
    std::mt19937_64 gen(2);
    std::uniform_real_distribution<double> decade(-3.0, 5.0);
    for (int i = 0; i < kVariedValues; i++) {
      double v = std::pow(10.0, decade(gen));
      if (i % 16 == 5) v = std::round(v);
      values[i] = i % 2 != 0 ? -v : v;
    }
    ready = true;
  }
  return values;
}

// FormatFixed alone, with the decimals the argument gives, one real per
// iteration.
void BM_FormatFixed(benchmark::State& state) {
  const double* v = VariedValues();
  const int decimals = static_cast<int>(state.range(0));
  char buf[kFixedMax];
  unsigned i = 0;
  for (auto _ : state) {
    size_t n = FormatFixed(buf, v[i++ & (kVariedValues - 1)], decimals);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buf);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFixed)->Arg(12)->Arg(6)->Arg(2);

void BM_Lcout(benchmark::State& state) {
  WriteRecords(
      state, [](TextWriter& o, const double*, unsigned i) { Lcout(o, static_cast<int>(i) & 15); });
}
BENCHMARK(BM_Lcout);

void BM_Ten(benchmark::State& state) {
  WriteRecords(state, [](TextWriter& o, const double* v, unsigned i) { Ten(o, v[i], v[i + 1]); });
}
BENCHMARK(BM_Ten);

void BM_Kci(benchmark::State& state) {
  WriteRecords(state,
               [](TextWriter& o, const double* v, unsigned i) { Kci(o, v[i], v[i + 1], 4.0); });
}
BENCHMARK(BM_Kci);

void BM_Sen(benchmark::State& state) {
  WriteRecords(state, [](TextWriter& o, const double* v, unsigned i) {
    Sen(o, v[i], v[i + 1], v[i + 2], v[i + 3]);
  });
}
BENCHMARK(BM_Sen);

void BM_MojiOutS(benchmark::State& state) {
  WriteRecords(
      state, [](TextWriter& o, const double* v, unsigned i) { MojiOutS(o, v[i], v[i + 1], "L1"); });
}
BENCHMARK(BM_MojiOutS);

void BM_MojiOutSD(benchmark::State& state) {
  WriteRecords(state, [](TextWriter& o, const double* v, unsigned i) {
    MojiOutSD(o, v[i], v[i + 1], v[i + 2], "  L1 + L2 =");
  });
}
BENCHMARK(BM_MojiOutSD);

}  // namespace

}  // namespace ellfoci

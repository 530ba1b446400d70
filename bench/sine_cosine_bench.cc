// SineCosineOf on the angles the annotation hands it: degrees * pi / 180,
// the degrees drawn at random from a fixed seed, within a turn either way
// (|x| < 2 pi) and within +-572958 degrees (|x| < 1e4), one call per
// iteration, cycled from a table.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "numeric/sine_cosine.h"

namespace ellfoci {

namespace {

constexpr unsigned kAngles = 1024;  // a power of two, for the cycling mask

void BM_SineCosineOf(benchmark::State& state) {
  const double kPi = 3.141592653589793;
  std::vector<double> angles(kAngles);
  std::mt19937_64 gen(1);
  std::uniform_real_distribution<double> degrees(-static_cast<double>(state.range(0)),
                                                 static_cast<double>(state.range(0)));
  for (double& x : angles) x = degrees(gen) * kPi / 180;
  unsigned i = 0;
  for (auto _ : state) {
    SineCosine v = SineCosineOf(angles[i++ & (kAngles - 1)]);
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SineCosineOf)->Arg(360)->Arg(572958);

}  // namespace

}  // namespace ellfoci

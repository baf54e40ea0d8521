/*
 * Times one Mascara pass with CpfMask over texts made only of fives, from 14 characters to 2 MiB,
 * and reports throughput so that growth with length shows.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "entry/mascara.h"
#include "entry/registry_number.h"

namespace {

void BM_MascaraDigits(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), '5');
  for (auto _ : state) benchmark::DoNotOptimize(Mascara(text, CpfMask));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_MascaraDigits)
    ->Arg(14)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(2 << 20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

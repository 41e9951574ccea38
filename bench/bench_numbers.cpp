// The number texts of the contact screen and the printed log: the
// coordinates with three decimals, whole floats (points, totals) and
// integers in their templates, and a callsign looked up among a full log.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "console/numbers.h"
#include "log/earliestcall.h"
#include "record/limits.h"

namespace {

std::vector<float> coordinates() {
    std::mt19937 random(3);
    std::vector<float> out(1024);
    for (float& value : out) value = std::uniform_real_distribution<float>(-180.0f, 180.0f)(random);
    return out;
}

void BM_CoordinateText(benchmark::State& state) {
    const std::vector<float> values = coordinates();
    std::size_t at = 0;
    for (auto _ : state) benchmark::DoNotOptimize(templatenumber("+###.###", values[at++ % values.size()]));
}
BENCHMARK(BM_CoordinateText);

void BM_WholeFloatText(benchmark::State& state) {
    float points = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(templatenumber("########", points));
        points = points > 40000000.0f ? 0.0f : points + 317.0f;
    }
}
BENCHMARK(BM_WholeFloatText);

void BM_IntegerText(benchmark::State& state) {
    int km = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(templatenumber("#####", km));
        km = (km + 37) % 20000;
    }
}
BENCHMARK(BM_IntegerText);

// The last contact of a full log against all the earlier ones.
void BM_EarliestCallFullLog(benchmark::State& state) {
    std::array<std::string, maxcontacts + 2> calls{};
    for (int n = 1; n <= maxcontacts; ++n) calls[n] = "G" + std::to_string(n) + "XX";
    for (auto _ : state) benchmark::DoNotOptimize(earliestcall(calls.data(), maxcontacts, "G4ABC"));
    state.SetItemsProcessed(state.iterations() * (maxcontacts - 1));
}
BENCHMARK(BM_EarliestCallFullLog);

}  // namespace

BENCHMARK_MAIN();

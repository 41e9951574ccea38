// SPDX-License-Identifier: GPL-3.0-or-later
// The number texts of the contact screen and the printed log: the
// coordinates with three decimals, whole floats (points, totals) and
// integers in their templates, and the callsigns of a full log filed and
// looked up.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "console/numbers.h"
#include "record/calltable.h"
#include "record/limits.h"

namespace qrb::bench {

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
    for (auto _ : state) benchmark::DoNotOptimize(console::templatenumber("+###.###", values[at++ % values.size()]));
}
BENCHMARK(BM_CoordinateText);

void BM_WholeFloatText(benchmark::State& state) {
    float points = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(console::templatenumber("########", points));
        points = points > 40000000.0f ? 0.0f : points + 317.0f;
    }
}
BENCHMARK(BM_WholeFloatText);

void BM_IntegerText(benchmark::State& state) {
    int km = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(console::templatenumber("#####", km));
        km = (km + 37) % 20000;
    }
}
BENCHMARK(BM_IntegerText);

// Every contact of a full log entered into the callsign table and looked
// up among the ones before it, as the entry cycle does.
void BM_CallTableFullLog(benchmark::State& state) {
    std::vector<std::string> calls(record::max_contacts + 1);
    for (int n = 1; n <= record::max_contacts; ++n) {
        const std::string number = std::to_string(n % 7 == 0 ? n / 7 : n);
        calls[n] = "G" + number + "XX";
    }
    for (auto _ : state) {
        record::CallTable table;
        for (int n = 1; n <= record::max_contacts; ++n) {
            table.set(n, calls[n]);
            benchmark::DoNotOptimize(table.earliest(n, calls[n]));
        }
    }
    state.SetItemsProcessed(state.iterations() * record::max_contacts);
}
BENCHMARK(BM_CallTableFullLog);

}  // namespace

}  // namespace qrb::bench

BENCHMARK_MAIN();

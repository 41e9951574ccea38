// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-checking a whole contest: 300 logs sent by 400 stations, each
// working about 150 others, some 50,000 QSOs in all.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crosscheck/checkreport.h"
#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "tests/support/contestgen.h"

namespace qrb::bench {

namespace {

const std::vector<test::contest_gen::Station>& contest() {
    static const std::vector<test::contest_gen::Station> stations =
        test::contest_gen::Generator(15).contest(400, 300, 150);
    return stations;
}

long qsos(const std::vector<crosscheck::StationLog>& logs) {
    long n = 0;
    for (const crosscheck::StationLog& log : logs) n += static_cast<long>(log.qsos.size());
    return n;
}

// The matching alone, on logs already read.
void BM_CrossCheck(benchmark::State& state) {
    std::vector<crosscheck::StationLog> logs;
    for (const test::contest_gen::Station& s : contest()) logs.push_back(test::contest_gen::station_log(s));
    for (auto _ : state) benchmark::DoNotOptimize(crosscheck::cross_check(logs, {}));
    state.SetItemsProcessed(state.iterations() * qsos(logs));
}
BENCHMARK(BM_CrossCheck)->Unit(benchmark::kMillisecond);

// What "qrbtally check" does: every EDI text read, matched, the rows written.
void BM_CheckContest(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const test::contest_gen::Station& s : contest()) texts.push_back(test::contest_gen::edi(s));
    std::FILE* sink = std::fopen("/dev/null", "w");
    long checked = 0;
    for (auto _ : state) {
        crosscheck::ContestReader reader(sink, scoring::Rule::iaru);
        for (std::string& text : texts) {
            std::FILE* in = fmemopen(text.data(), text.size(), "rb");
            reader.read_stream("log.edi", in);
            std::fclose(in);
        }
        std::vector<crosscheck::StationLog> logs;
        for (crosscheck::ContestLog& log : reader.logs()) logs.push_back(std::move(log.station));
        const auto verdicts = crosscheck::cross_check(logs, {});
        for (std::size_t l = 0; l < logs.size(); ++l) reader.logs()[l].station = std::move(logs[l]);
        crosscheck::write_check_rows(sink, reader.logs(), verdicts);
        checked = 0;
        for (const crosscheck::ContestLog& log : reader.logs()) checked += static_cast<long>(log.station.qsos.size());
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * checked);
}
BENCHMARK(BM_CheckContest)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qrb::bench

BENCHMARK_MAIN();

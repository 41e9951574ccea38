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

namespace {

const std::vector<contestgen::Station>& contest() {
    static const std::vector<contestgen::Station> stations = contestgen::Generator(15).contest(400, 300, 150);
    return stations;
}

long qsos(const std::vector<StationLog>& logs) {
    long n = 0;
    for (const StationLog& log : logs) n += static_cast<long>(log.qsos.size());
    return n;
}

// The matching alone, on logs already read.
void BM_CrossCheck(benchmark::State& state) {
    std::vector<StationLog> logs;
    for (const contestgen::Station& s : contest()) logs.push_back(contestgen::stationlog(s));
    for (auto _ : state) benchmark::DoNotOptimize(crosscheck(logs, {}));
    state.SetItemsProcessed(state.iterations() * qsos(logs));
}
BENCHMARK(BM_CrossCheck)->Unit(benchmark::kMillisecond);

// What "qrbtally check" does: every EDI text read, matched, the rows written.
void BM_CheckContest(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const contestgen::Station& s : contest()) texts.push_back(contestgen::edi(s));
    std::FILE* sink = std::fopen("/dev/null", "w");
    long checked = 0;
    for (auto _ : state) {
        ContestReader reader(sink, Rule::iaru);
        for (std::string& text : texts) {
            std::FILE* in = fmemopen(text.data(), text.size(), "rb");
            reader.readstream("log.edi", in);
            std::fclose(in);
        }
        std::vector<StationLog> logs;
        for (ContestLog& log : reader.logs()) logs.push_back(std::move(log.station));
        const auto verdicts = crosscheck(logs, {});
        for (std::size_t l = 0; l < logs.size(); ++l) reader.logs()[l].station = std::move(logs[l]);
        writecheckrows(sink, reader.logs(), verdicts);
        checked = 0;
        for (const ContestLog& log : reader.logs()) checked += static_cast<long>(log.station.qsos.size());
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * checked);
}
BENCHMARK(BM_CheckContest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

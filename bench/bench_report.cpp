// SPDX-License-Identifier: GPL-3.0-or-later
// The results site of a contest of 300 logs (400 stations, each working
// about 150 others) against the plain check of the same logs: reading,
// matching and the rows, as "qrbtally check" does. The site should cost at
// most three times as much. Wall time counts: writing 900 files is much of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "crosscheck/checkreport.h"
#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "report/entrantpage.h"
#include "report/map.h"
#include "report/publish.h"
#include "tests/support/contestgen.h"

namespace qrb::bench {

namespace {

const std::vector<std::string>& texts() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> edi;
        for (const test::contest_gen::Station& s : test::contest_gen::Generator(15).contest(400, 300, 150))
            edi.push_back(test::contest_gen::edi(s));
        return edi;
    }();
    return all;
}

struct Checked {
    std::vector<crosscheck::ContestLog> logs;
    std::vector<std::vector<crosscheck::Verdict>> verdicts;
};

std::vector<crosscheck::ContestLog> read(std::FILE* sink) {
    crosscheck::ContestReader reader(sink, scoring::Rule::iaru);
    for (const std::string& text : texts()) {
        std::string copy = text;
        std::FILE* in = fmemopen(copy.data(), copy.size(), "rb");
        reader.read_stream("log.edi", in);
        std::fclose(in);
    }
    return std::move(reader.logs());
}

Checked check(std::FILE* sink) {
    Checked checked{read(sink), {}};
    checked.verdicts = crosscheck::cross_check_logs(checked.logs, {});
    return checked;
}

long qsos(const std::vector<crosscheck::ContestLog>& logs) {
    long n = 0;
    for (const crosscheck::ContestLog& log : logs) n += static_cast<long>(log.station.qsos.size());
    return n;
}

// "qrbtally check LOG...": the rows on standard output, as the command
// writes them.
void BM_PlainCheck(benchmark::State& state) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    long n = 0;
    for (auto _ : state) {
        std::vector<crosscheck::ContestLog> logs = read(sink);
        crosscheck::write_checked(sink, {}, logs, false);
        n = qsos(logs);
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlainCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// "qrbtally check --report DIR LOG...": the site written into dir.
void report_into(benchmark::State& state, const std::string& dir, bool fresh) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    long n = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            std::filesystem::remove_all(dir);
            state.ResumeTiming();
        }
        const Checked checked = check(sink);
        if (report::publish(dir, {}, checked.logs, checked.verdicts, stderr) != report::Published::whole)
            state.SkipWithError("not written");
        n = qsos(checked.logs);
    }
    std::filesystem::remove_all(dir);
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * n);
}

std::string bench_dir() {
    return (std::filesystem::temp_directory_path() / ("qrbbench-" + std::to_string(::getpid()))).string();
}

// Into an empty folder: every file new.
void BM_CheckReport(benchmark::State& state) { report_into(state, bench_dir(), true); }
BENCHMARK(BM_CheckReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same contest again into the same folder: each page built, found
// unchanged and left as it was.
void BM_CheckReportAgain(benchmark::State& state) { report_into(state, bench_dir(), false); }
BENCHMARK(BM_CheckReportAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The site alone, from a contest already checked, into an empty folder.
void BM_PublishOnly(benchmark::State& state) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    const Checked checked = check(sink);
    std::fclose(sink);
    const std::string dir = bench_dir();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        if (report::publish(dir, {}, checked.logs, checked.verdicts, stderr) != report::Published::whole)
            state.SkipWithError("not written");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PublishOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The maps alone, drawn and not written: most of what the site adds.
void BM_Maps(benchmark::State& state) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    const Checked checked = check(sink);
    std::fclose(sink);
    const report::Standings results = report::standings({}, checked.logs, checked.verdicts);
    std::size_t bytes = 0, most_bytes = 0, qsos = 0, most_qsos = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const report::Entry& entry : results.entries) {
            const std::string map =
                report::draw_map(report::entrant_map({results, entry, checked.logs, checked.verdicts}));
            const std::size_t of_log = checked.logs[entry.tally.log].station.qsos.size();
            bytes += map.size();
            qsos += of_log;
            if (map.size() > most_bytes) {
                most_bytes = map.size();
                most_qsos = of_log;
            }
            benchmark::DoNotOptimize(map);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(results.entries.size()));
    // The size of a map: on average, per QSO, and the largest with its QSOs.
    state.counters["map_bytes"] = static_cast<double>(bytes) / static_cast<double>(results.entries.size());
    state.counters["bytes_per_qso"] =
        static_cast<double>(bytes) * static_cast<double>(state.iterations()) / static_cast<double>(qsos);
    state.counters["largest_map"] = static_cast<double>(most_bytes);
    state.counters["its_qsos"] = static_cast<double>(most_qsos);
}
BENCHMARK(BM_Maps)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qrb::bench

BENCHMARK_MAIN();

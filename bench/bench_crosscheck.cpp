// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-checking a whole contest: 300 logs sent by 400 stations, each
// working about 150 others, some 50,000 QSOs in all; and 10,000 logs sent by
// 11,000 stations working about 310 others, some 3.1 million QSOs, every band
// of the largest contests together, set against a flat program that only
// reads, interns, sort-joins and writes (flatcheck.h). The heap's peak while
// checking, per QSO, is counted by the allocation functions below.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/flatcheck.h"
#include "crosscheck/checkreport.h"
#include "crosscheck/contestlogs.h"
#include "crosscheck/crosscheck.h"
#include "tests/support/contestgen.h"

namespace qrb::bench {

namespace {

std::atomic<long> heap_live{0}, heap_peak{0};

void heap_add(void* p) {
    const long now = heap_live += static_cast<long>(malloc_usable_size(p));
    long peak = heap_peak.load();
    while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {}
}

// The heap's growth at its peak since the last call, in bytes per QSO.
double heap_per_qso(long qsos, long& since) {
    const double per = static_cast<double>(heap_peak.load() - since) / static_cast<double>(qsos);
    since = heap_peak = heap_live.load();
    return per;
}

// The contest of 300 logs (0) or of 10,000 (1), made once.
const std::vector<test::contest_gen::Station>& contest(std::int64_t size = 0) {
    static const std::vector<test::contest_gen::Station> small =
        test::contest_gen::Generator(15).contest(400, 300, 150);
    if (size == 0) return small;
    static const std::vector<test::contest_gen::Station> large =
        test::contest_gen::Generator(15).contest(11000, 10000, 310);
    return large;
}

const std::vector<std::string>& texts(std::int64_t size) {
    static std::vector<std::string> made[2];
    std::vector<std::string>& out = made[size];
    if (out.empty())
        for (const test::contest_gen::Station& s : contest(size)) out.push_back(test::contest_gen::edi(s));
    return out;
}

long qsos(const std::vector<crosscheck::StationLog>& logs) {
    long n = 0;
    for (const crosscheck::StationLog& log : logs) n += static_cast<long>(log.qsos.size());
    return n;
}

// Every EDI text read as "qrbtally check" reads its inputs; the QSOs kept.
long read_all(crosscheck::ContestReader& reader, const std::vector<std::string>& all) {
    for (const std::string& text : all) {
        // Opened for reading only, so the buffer is never written.
        std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
        reader.read_stream("log.edi", in);
        std::fclose(in);
    }
    long read = 0;
    for (const crosscheck::ContestLog& log : reader.logs()) read += static_cast<long>(log.station.qsos.size());
    return read;
}

// The matching alone, on logs already read.
void BM_CrossCheck(benchmark::State& state) {
    std::vector<crosscheck::StationLog> logs;
    for (const test::contest_gen::Station& s : contest(state.range(0))) logs.push_back(test::contest_gen::station_log(s));
    for (auto _ : state) benchmark::DoNotOptimize(crosscheck::cross_check(logs, {}));
    state.SetItemsProcessed(state.iterations() * qsos(logs));
}
BENCHMARK(BM_CrossCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Each iteration's run(sink) writes into /dev/null and returns the QSOs it
// handled; the heap's growth at its peak is counted per QSO.
template <class Run>
void with_heap_counted(benchmark::State& state, Run&& run) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    long handled = 0;
    long since = heap_live.load();
    for (auto _ : state) {
        since = heap_peak = heap_live.load();
        handled = run(sink);
    }
    std::fclose(sink);
    state.SetItemsProcessed(state.iterations() * handled);
    state.counters["bytes_per_qso"] = heap_per_qso(handled, since);
}

// What "qrbtally check" does: every EDI text read, matched, the rows written.
void BM_CheckContest(benchmark::State& state) {
    const std::vector<std::string>& all = texts(state.range(0));
    with_heap_counted(state, [&](std::FILE* sink) {
        crosscheck::ContestReader reader(sink, scoring::Rule::iaru);
        const long checked = read_all(reader, all);
        crosscheck::write_checked(sink, {}, reader.logs(), false);
        if (reader.logs().size() != all.size()) state.SkipWithError("a log was left out");
        return checked;
    });
}
BENCHMARK(BM_CheckContest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reading alone: every EDI text to the compact records check keeps.
void BM_ReadContest(benchmark::State& state) {
    const std::vector<std::string>& all = texts(state.range(0));
    with_heap_counted(state, [&](std::FILE* sink) {
        crosscheck::ContestReader reader(sink, scoring::Rule::iaru);
        return read_all(reader, all);
    });
}
BENCHMARK(BM_ReadContest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: read, intern, sort-join, write, on the same texts.
void BM_FlatReadSortJoin(benchmark::State& state) {
    const std::vector<std::string>& all = texts(state.range(0));
    with_heap_counted(state, [&](std::FILE* sink) { return flat_check(all, sink); });
}
BENCHMARK(BM_FlatReadSortJoin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace qrb::bench

// Every allocation of the benchmark counted, for the heap's peak.
void* operator new(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    qrb::bench::heap_add(p);
    return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    qrb::bench::heap_live -= static_cast<long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { operator delete(p); }

BENCHMARK_MAIN();

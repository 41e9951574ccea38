// SPDX-License-Identifier: GPL-3.0-or-later
// Cross-checking a whole contest: 300 logs sent by 400 stations, each
// working about 150 others, some 50,000 QSOs in all; and 10,000 logs sent by
// 11,000 stations working about 310 others, some 3.1 million QSOs, every band
// of the largest contests together, set against a flat program that only
// reads, interns, sort-joins and writes (flatcheck.h). The heap's peak while
// checking, per QSO, is counted by the allocation functions below.
//
// The whole command is measured too, as a manager runs it: the qrbtally
// built beside this benchmark checks a directory of the contest's files,
// on every CPU and held to one, timed and its peak resident memory taken
// from the kernel, with the flat program timed in the same run; and its
// growth from 3,000 to 30,000 logs is fitted as an exponent of the QSOs.
// The targets: at most 0.35 times the flat program on every CPU, at most
// 2 times on one, at most 160 bytes per QSO, an exponent of at most 1.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

// A generated contest of `logs` logs (each station working about 310
// others), written once as one file a log into a folder of its own, and
// its texts kept for the flat program.
struct ContestOnDisk {
    std::filesystem::path dir;
    std::vector<std::string> texts;
    long qsos = 0;
};

const ContestOnDisk& contest_on_disk(long logs) {
    static std::map<long, ContestOnDisk> made;
    ContestOnDisk& contest = made[logs];
    if (!contest.texts.empty()) return contest;
    const auto stations = test::contest_gen::Generator(15).contest(static_cast<int>(logs + logs / 10),
                                                                   static_cast<int>(logs), 310);
    contest.dir = std::filesystem::temp_directory_path() /
                  ("qrbbench-" + std::to_string(::getpid()) + "-" + std::to_string(logs));
    std::filesystem::create_directories(contest.dir);
    int n = 0;
    for (const test::contest_gen::Station& s : stations) {
        if (!s.sends) continue;
        contest.texts.push_back(test::contest_gen::edi(s));
        contest.qsos += static_cast<long>(s.records.size());
        std::ofstream(contest.dir / (std::to_string(n++) + ".edi"), std::ios::binary) << contest.texts.back();
    }
    return contest;
}

// The folders written are removed when the benchmark ends.
struct RemovedAtExit {
    ~RemovedAtExit() {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
            if (entry.path().filename().string().starts_with("qrbbench-" + std::to_string(::getpid()) + "-")) {
                std::error_code error;
                std::filesystem::remove_all(entry.path(), error);
            }
    }
} removed_at_exit;

struct CommandRun {
    double seconds = 0;
    long peak_bytes = 0;  // resident, at its peak
    int status = -1;
};

// "qrbtally check DIR", output to /dev/null; on one CPU when `one_cpu`.
// Run from a small process: the peak a child's rusage gives counts what it
// held before its exec, and a child of this benchmark holds its contests.
// With a site: "qrbtally check --report SITE DIR".
CommandRun measure_check(const char* dir, bool one_cpu, const char* site = nullptr) {
    const std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "qrbtally").string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (one_cpu) {
            cpu_set_t mask;
            CPU_ZERO(&mask);
            sched_getaffinity(0, sizeof mask, &mask);
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
                if (CPU_ISSET(cpu, &mask)) {
                    CPU_ZERO(&mask);
                    CPU_SET(cpu, &mask);
                    break;
                }
            sched_setaffinity(0, sizeof mask, &mask);
        }
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (site)
            ::execl(program.c_str(), program.c_str(), "check", "--report", site, dir, static_cast<char*>(nullptr));
        else
            ::execl(program.c_str(), program.c_str(), "check", dir, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    CommandRun run;
    int status = 0;
    rusage usage{};
    if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peak_bytes = usage.ru_maxrss * 1024L;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

constexpr const char* measure_word = "--measure-check";

// measure_check in a fresh run of this benchmark (see main).
CommandRun run_check(const std::filesystem::path& dir, bool one_cpu, const std::filesystem::path& site = {}) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string dir_text = dir.string(), site_text = site.string();
    int pipe_ends[2];
    CommandRun run;
    if (::pipe(pipe_ends) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe_ends[1], 1);
        if (site.empty())
            ::execl(self.c_str(), self.c_str(), measure_word, dir_text.c_str(), one_cpu ? "1" : "0",
                    static_cast<char*>(nullptr));
        else
            ::execl(self.c_str(), self.c_str(), measure_word, dir_text.c_str(), one_cpu ? "1" : "0", site_text.c_str(),
                    static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe_ends[1]);
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe_ends[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    std::sscanf(said.c_str(), "%lf %ld %d", &run.seconds, &run.peak_bytes, &run.status);
    return run;
}

double flat_seconds(const ContestOnDisk& contest) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(flat_check(contest.texts, sink));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(sink);
    return seconds;
}

// The command on every CPU (cpus 0) or on one (1), against the flat
// program in the same run: vs_flat is the command's time over the flat
// program's, bytes_per_qso the command's peak resident memory per QSO.
void BM_CheckCommandAgainstFlat(benchmark::State& state) {
    const ContestOnDisk& contest = contest_on_disk(state.range(0));
    const bool one_cpu = state.range(1) == 1;
    double check = 0, flat = 0;
    long peak = 0;
    for (auto _ : state) {
        flat += flat_seconds(contest);
        const CommandRun run = run_check(contest.dir, one_cpu);
        if (run.status != 0) state.SkipWithError("check did not end with status 0");
        check += run.seconds;
        peak = std::max(peak, run.peak_bytes);
        state.SetIterationTime(run.seconds);
    }
    state.counters["vs_flat"] = check / flat;
    state.counters["flat_s"] = flat / static_cast<double>(state.iterations());
    state.counters["bytes_per_qso"] = static_cast<double>(peak) / static_cast<double>(contest.qsos);
    state.counters["qsos"] = static_cast<double>(contest.qsos);
}
BENCHMARK(BM_CheckCommandAgainstFlat)
    ->ArgNames({"logs", "one_cpu"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The results site of a 10,000-log contest ("check --report", a fresh
// site each time) against the plain check of the same logs in the same
// run, both as commands on every CPU: time_ratio and memory_ratio (peak
// resident) are the site's over the check's; the aims are 1.3 and 1.2.
void BM_SiteAgainstCheck(benchmark::State& state) {
    const ContestOnDisk& contest = contest_on_disk(state.range(0));
    const std::filesystem::path site = contest.dir.parent_path() / (contest.dir.filename().string() + "-site");
    double check = 0, report = 0;
    long check_peak = 0, report_peak = 0;
    for (auto _ : state) {
        const CommandRun plain = run_check(contest.dir, false);
        std::filesystem::remove_all(site);
        const CommandRun published = run_check(contest.dir, false, site);
        if (plain.status != 0 || published.status != 0) state.SkipWithError("check did not end with status 0");
        check += plain.seconds;
        report += published.seconds;
        check_peak = std::max(check_peak, plain.peak_bytes);
        report_peak = std::max(report_peak, published.peak_bytes);
        state.SetIterationTime(published.seconds);
    }
    std::filesystem::remove_all(site);
    state.counters["check_s"] = check / static_cast<double>(state.iterations());
    state.counters["time_ratio"] = report / check;
    state.counters["check_MB"] = static_cast<double>(check_peak) / 1e6;
    state.counters["site_MB"] = static_cast<double>(report_peak) / 1e6;
    state.counters["memory_ratio"] = static_cast<double>(report_peak) / static_cast<double>(check_peak);
}
BENCHMARK(BM_SiteAgainstCheck)
    ->ArgNames({"logs"})
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The command on every CPU at 3,000, 10,000 and 30,000 logs; exponent is
// the slope of log time against log QSOs (least squares): 1 is linear.
void BM_CheckGrowth(benchmark::State& state) {
    const long sizes[] = {3000, 10000, 30000};
    double exponent = 0;
    for (auto _ : state) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const long logs : sizes) {
            const ContestOnDisk& contest = contest_on_disk(logs);
            double best = 0;
            for (int run = 0; run < 3; ++run) {
                const CommandRun checked = run_check(contest.dir, false);
                if (checked.status != 0) state.SkipWithError("check did not end with status 0");
                const double seconds = checked.seconds;
                best = run == 0 ? seconds : std::min(best, seconds);
            }
            const double x = std::log(static_cast<double>(contest.qsos)), y = std::log(best);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
            state.counters["s_" + std::to_string(logs)] = best;
        }
        const double count = std::size(sizes);
        exponent = (count * sxy - sx * sy) / (count * sxx - sx * sx);
    }
    state.counters["exponent"] = exponent;
}
BENCHMARK(BM_CheckGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// A run of this benchmark with --measure-check DIR ONE_CPU [SITE] measures
// one check (with its site) and writes "seconds peak_bytes status"; any
// other runs the benchmarks.
int main(int argc, char** argv) {
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == qrb::bench::measure_word) {
        const qrb::bench::CommandRun run =
            qrb::bench::measure_check(argv[2], std::string(argv[3]) == "1", argc == 5 ? argv[4] : nullptr);
        std::printf("%.6f %ld %d\n", run.seconds, run.peak_bytes, run.status);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

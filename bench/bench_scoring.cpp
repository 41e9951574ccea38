// SPDX-License-Identifier: GPL-3.0-or-later
// Scoring one contact and formatting its numbers, as the contact screen does.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "console/numbers.h"
#include "record/contest.h"
#include "scoring/distance.h"
#include "scoring/locator.h"
#include "scoring/points.h"
#include "scoring/shown.h"

namespace qrb::bench {

namespace {

std::vector<std::string> random_locators(std::size_t count) {
    std::mt19937 random(7);
    auto pick = [&](char first, int span) { return static_cast<char>(first + random() % span); };
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back({pick('A', 18), pick('A', 18), pick('0', 10), pick('0', 10), pick('A', 24), pick('A', 24)});
    }
    return out;
}

// The other station's locator converted, then distance, bearing and points,
// as the locator step runs them.
void score_contact(record::Contest& contest, const std::string& other) {
    contest.locin = other;
    scoring::locconvert(contest);
    contest.otherlat = contest.loclat;
    contest.otherlong = contest.loclong;
    scoring::distbearing(contest);
    scoring::scorepoints(contest);
    benchmark::DoNotOptimize(contest.points);
}

// Both locators converted, then distance, bearing and points: a whole pair.
void BM_ScorePair(benchmark::State& state) {
    const auto locators = random_locators(4096);
    record::Contest contest;
    contest.scoring = scoring::scoring_rsgb;
    contest.band = 144;
    std::size_t i = 0;
    for (auto _ : state) {
        contest.locin = locators[i];
        scoring::locconvert(contest);
        contest.homelat = contest.loclat;
        contest.homelong = contest.loclong;
        score_contact(contest, locators[(i + 1) & 4095]);
        i = (i + 2) & 4095;
    }
}
BENCHMARK(BM_ScorePair);

// One contact as the entry cycle scores it: the home station is converted
// once per contest, the other station per contact.
void BM_ScoreContact(benchmark::State& state) {
    const auto locators = random_locators(4096);
    record::Contest contest;
    contest.locin = "IO91WM";
    scoring::locconvert(contest);
    contest.homelat = contest.loclat;
    contest.homelong = contest.loclong;
    std::size_t i = 0;
    contest.scoring = scoring::scoring_rsgb;
    contest.band = 144;
    for (auto _ : state) {
        score_contact(contest, locators[i]);
        i = (i + 1) & 4095;
    }
}
BENCHMARK(BM_ScoreContact);

// The contact screen's numbers for one contact: latitude and longitude in
// "+###.###", distance and points in "#####", bearing in "###", the contact
// number in "####" and the running totals.
void BM_FormatContact(benchmark::State& state) {
    const float otherlat = 51.0208321f;
    const float otherlong = 0.0416666679f;
    const float distkm = 56.8134346f;
    const float bearing = 168.071564f;
    const float points = 3.0f;
    const float pagesum = 1234.0f;
    const float scoresum = 56789.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(console::templatenumber("####", 123));
        benchmark::DoNotOptimize(console::templatenumber("+###.###", otherlat));
        benchmark::DoNotOptimize(console::templatenumber("+###.###", otherlong));
        benchmark::DoNotOptimize(console::templatenumber("#####", static_cast<float>(scoring::shown_km(distkm))));
        benchmark::DoNotOptimize(console::templatenumber("###", static_cast<float>(scoring::shown_bearing(bearing))));
        benchmark::DoNotOptimize(console::templatenumber("#####", points));
        benchmark::DoNotOptimize(console::templatenumber("######", pagesum));
        benchmark::DoNotOptimize(console::templatenumber("########", scoresum));
        benchmark::DoNotOptimize(console::templatenumber("#####", 1651));
    }
}
BENCHMARK(BM_FormatContact);

void BM_FreeNumber(benchmark::State& state) {
    float value = 51.5208321f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(console::freenumber(value));
        value += 0.001f;
    }
}
BENCHMARK(BM_FreeNumber);

}  // namespace

}  // namespace qrb::bench

BENCHMARK_MAIN();

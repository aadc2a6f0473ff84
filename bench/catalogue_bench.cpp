// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

// The catalogue's figures beside their floors: loading, the information page's lists, search.
#include "bench/bench_blocks.h"
#include "bench/bench_report.h"
#include "catalogue/block_reader.h"
#include "catalogue/hull_search.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// Ticks all races and ship types by index and leaves the other criteria at their defaults, so no
// equipment is added here.
TSearchCriteria everyRaceAndType() {
    TSearchCriteria criteria;
    for (int r = 0; r < RaceCount; ++r)
        criteria.Races.push_back(r);
    for (int t = 0; t < ShipTypeCount; ++t)
        criteria.ShipTypes.push_back(t);
    return criteria;
}

// As the search page stands when the window opens: every box ticked, minimums 0.
TSearchCriteria windowOpenCriteria() {
    TSearchCriteria criteria = everyRaceAndType();
    // The cast relies on the TEquipment values running from 0 to EquipmentCount - 1.
    for (int e = 0; e < EquipmentCount; ++e)
        criteria.RequiredEquipment.insert(static_cast<TEquipment>(e));
    return criteria;
}

const THullCatalogue& shippedCatalogue() {
    // Loaded on the first call and then shared. The benchmarks fetch it before their timed loops,
    // so the load is not part of their figures.
    static const THullCatalogue catalogue = [] {
        THullCatalogue c;
        loadHullBlock(ownExecutablePath(), c);
        return c;
    }();
    return catalogue;
}

// Merges and returns what the last run freed, so that the next run's allocations find the heap
// as a fresh process would and do not pay for the previous run's freeing.
void releaseFreedMemory() {
    ::malloc_trim(0);
}

// Times loadHullBlock alone on the given file. The catalogue outlives the loop so that its series
// count can be reported afterwards.
void loadBlock(benchmark::State& state, const std::filesystem::path& path) {
    THullCatalogue catalogue;
    for (auto _ : state) {
        // A fresh catalogue each time, as the window loads into; freeing the last is no part.
        state.PauseTiming();
        // The old catalogue must be dropped before the trim, or its memory would still be in use
        // and could not be returned.
        catalogue = THullCatalogue();
        releaseFreedMemory();
        state.ResumeTiming();
        if (loadHullBlock(path, catalogue) != TLoadResult::Loaded) {
            state.SkipWithError("the block did not load");
            // SkipWithError marks the run as failed but does not leave the loop, so the break is
            // needed.
            break;
        }
        benchmark::DoNotOptimize(catalogue.SeriesHulls.data());
    }
    reportCount(state, catalogue.seriesCount(), "series");
    // Throughput counts the block's bytes and not the whole file's, which matters for the
    // executable. Finding the span reads the entire file, so it happens after the timed loop.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(blockSpanOf(path).Length));
}

// Gives the floor for loadBlock on the same path. The span is found before the loop, so the timed
// part pays for no search, just for allocation, open, seek, read and close.
void measureRawRead(benchmark::State& state, const std::filesystem::path& path) {
    const TBlockSpan span = blockSpanOf(path);
    std::unique_ptr<char[]> buffer;
    for (auto _ : state) {
        state.PauseTiming();
        buffer.reset();
        releaseFreedMemory();
        state.ResumeTiming();
        // A failed open or seek comes back as 0 bytes and fails here just as a short read does.
        if (rawReadBlock(path, span, buffer) != span.Length) {
            state.SkipWithError("short read");
            break;
        }
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(span.Length));
    reportCount(state, static_cast<double>(span.Length), "bytes");
}

void BM_LoadShippedBlock(benchmark::State& state) {
    loadBlock(state, ownExecutablePath());
}
// Real time is used so that waiting for the disk counts as well as processor time.
BENCHMARK(BM_LoadShippedBlock)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawReadShippedBlock(benchmark::State& state) {
    measureRawRead(state, ownExecutablePath());
}
BENCHMARK(BM_RawReadShippedBlock)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FillSeriesListAllBaseHulls(benchmark::State& state) {
    const THullCatalogue& catalogue = shippedCatalogue();
    std::size_t names = 0;
    for (auto _ : state) {
        // Reset on each pass, so the reported count is the names of one pass over all base hulls
        // and does not grow with the iterations.
        names = 0;
        for (int r = 0; r < RaceCount; ++r) {
            for (int t = 0; t < ShipTypeCount; ++t) {
                // A new list for each base hull keeps the cost of allocating it in the figure.
                // FillSeriesList must leave at least one name in it, since back() is read below.
                TStringList list;
                catalogue.FillSeriesList(r, t, list);
                names += list.size();
                benchmark::DoNotOptimize(list.back().data());
            }
        }
    }
    reportCount(state, static_cast<double>(names), "names");
}
BENCHMARK(BM_FillSeriesListAllBaseHulls)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ComputeEffectiveHullAllTriples(benchmark::State& state) {
    const THullCatalogue& catalogue = shippedCatalogue();
    int applying = 0;
    for (auto _ : state) {
        // Counts the triples for which ComputeEffectiveHull returns true, afresh in each pass.
        applying = 0;
        for (int r = 0; r < RaceCount; ++r) {
            for (int t = 0; t < ShipTypeCount; ++t) {
                for (int s = 0; s < catalogue.seriesCount(); ++s) {
                    TEffectiveHull hull{};
                    applying += catalogue.ComputeEffectiveHull(r, t, s, hull) ? 1 : 0;
                    benchmark::DoNotOptimize(hull);
                }
            }
        }
    }
    // The count is the triples tried, so time divided by it gives the cost of one call. The number
    // that apply goes into the label.
    reportCount(state, RaceCount * ShipTypeCount * catalogue.seriesCount(),
                "triples (" + std::to_string(applying) + " applying)");
}
BENCHMARK(BM_ComputeEffectiveHullAllTriples)->Unit(benchmark::kMicrosecond)->UseRealTime();

void search(benchmark::State& state, const THullCatalogue& catalogue,
            const TSearchCriteria& criteria, std::size_t expectedHits) {
    std::size_t hits = 0;
    std::vector<TFoundHull> found;
    for (auto _ : state) {
        // Each search meets memory as the window's search in a fresh process does; freeing the
        // last one's hits is no part of it.
        state.PauseTiming();
        found = {};
        releaseFreedMemory();
        state.ResumeTiming();
        found = SearchHulls(catalogue, criteria);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    // An expectedHits of 0 turns this check off. Otherwise the hits of the last iteration must
    // match exactly, so that a search that finds the wrong hulls is not reported as a valid
    // timing.
    if (expectedHits != 0 && hits != expectedHits)
        state.SkipWithError("unexpected hit count");
    reportCount(state, static_cast<double>(hits), "hits");
}

void BM_SearchAsWindowOpens(benchmark::State& state) {
    // 70 is the number of hits in the shipped catalogue with all equipment required. It must be
    // updated when the shipped series or the matching rules change.
    search(state, shippedCatalogue(), windowOpenCriteria(), 70);
}
BENCHMARK(BM_SearchAsWindowOpens)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SearchNoEquipment(benchmark::State& state) {
    // Without required equipment the same catalogue gives 306 hits, so this run has more results
    // to build than the one above.
    search(state, shippedCatalogue(), everyRaceAndType(), 306);
}
BENCHMARK(BM_SearchNoEquipment)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The generated catalogues: the format's limit, a tenth and a hundredth of it.
void scaleSizes(benchmark::internal::Benchmark* b) {
    // Integer division gives 655, 6,553 and 65,535 series.
    b->Arg(MaximumSeriesCount / 100)->Arg(MaximumSeriesCount / 10)->Arg(MaximumSeriesCount);
    b->ArgName("series")->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_LoadGeneratedBlock(benchmark::State& state) {
    // The file is written before the timed loop and reused by path, so repeated calls with the
    // same count do not generate it again.
    loadBlock(state, generatedBlockFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LoadGeneratedBlock)->Apply(scaleSizes);

void BM_RawReadGeneratedBlock(benchmark::State& state) {
    measureRawRead(state, generatedBlockFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RawReadGeneratedBlock)->Apply(scaleSizes);

void BM_SearchEveryHit(benchmark::State& state) {
    THullCatalogue catalogue;
    loadHullBlock(generatedBlockFile(static_cast<int>(state.range(0))), catalogue);
    // The hit count varies with the catalogue's size, so 0 is passed to leave it unchecked.
    search(state, catalogue, everyRaceAndType(), 0);
}
BENCHMARK(BM_SearchEveryHit)->Apply(scaleSizes);

} // namespace

// Supplies main, which runs the benchmarks that the BENCHMARK lines registered during static
// initialisation.
BENCHMARK_MAIN();

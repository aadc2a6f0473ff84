// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

#include <benchmark/benchmark.h>
#include <string>

// Each benchmark reports one count under one name, with what it counts as its label, since the
// CSV report that scripts/bench.sh reads needs the same counters in every run.
inline void reportCount(benchmark::State& state, double count, const std::string& what) {
    state.counters["count"] = count;
    state.SetLabel(what);
}

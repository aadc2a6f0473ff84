#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Builds the benchmarks (Release, build-bench/), runs them and prints each figure beside its
# floor as one Markdown table. --smoke runs each benchmark once, briefly: its figures mean
# nothing, but a benchmark that fails or no longer builds fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=full
case "${1:-}" in
--smoke) mode=smoke ;;
"") ;;
*)
    echo "usage: $0 [--smoke]" >&2
    exit 2
    ;;
esac

build="build-bench" # the bench preset's folder
cmake --preset bench >/dev/null
cmake --build --preset bench
bin="$build/bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"

if [ "$mode" = smoke ]; then
    min_time=0.001
    startup_runs=(--warmup 0 --runs 1)
    startup_rounds=1
    rss_runs=1
else
    min_time=0.5
    startup_runs=(--warmup 1 --runs 5)
    startup_rounds=8
    rss_runs=9
fi

# Google Benchmark as CSV; a benchmark that reports an error fails the script.
run_gbench() {
    local name=$1
    shift
    echo "running $name" >&2
    "$bin/$name" --benchmark_min_time="$min_time" --benchmark_format=csv "$@" >"$work/$name.csv"
    if awk -F, 'NR > 1 && $9 == "true" { print "error: " $1 ": " $10; bad = 1 } END { exit !bad }' \
        "$work/$name.csv" >&2; then
        exit 1
    fi
}
run_gbench bench_catalogue
run_gbench bench_results_table

echo "running page switches with a screen reader client" >&2
bash bench/page_switch_memory.sh "$bin/bench_page_switch_memory" 1000 >"$work/page_switches.txt"

echo "running start-up" >&2
# Each start-up at the screen's own density and at double density. The program and its floors
# take turns in rounds of a few runs each, so that a change in the machine's load falls on all
# alike; a start-up's figure is the median of its rounds' medians.
startup_programs=(bench_startup_window bench_startup_page_floor bench_startup_text_floor
    bench_startup_floor)
at_scale() {
    local scale=$1
    shift
    if [ "$scale" = 1 ]; then "$@"; else QT_SCALE_FACTOR=$scale "$@"; fi
}
for scale in 1 2; do
    names=()
    for program in "${startup_programs[@]}"; do
        names+=(-n "$program" "$bin/$program")
    done
    for ((round = 1; round <= startup_rounds; ++round)); do
        at_scale "$scale" hyperfine -N --style none "${startup_runs[@]}" \
            --export-csv "$work/startup_${scale}_$round.csv" "${names[@]}" >&2
    done
    for program in "${startup_programs[@]}"; do
        at_scale "$scale" "$bin/bench_peak_rss" "$rss_runs" "$bin/$program" \
            >"$work/rss_${program}_$scale"
    done
done

# Real time of one benchmark in nanoseconds.
ns() {
    awk -F, -v want="\"$1/real_time\"" '
        $1 == want { f = ($5 == "ns") ? 1 : ($5 == "us") ? 1e3 : ($5 == "ms") ? 1e6 : 1e9
                     printf "%.0f\n", $3 * f; found = 1 }
        END { exit !found }' "$work/$2.csv"
}

# The count that one benchmark reports.
counter() {
    awk -F, -v want="\"$1/real_time\"" '
        NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "\"count\"") c = i }
        $1 == want && c { printf "%.0f\n", $c; found = 1 }
        END { exit !found }' "$work/$2.csv"
}

# Median wall time in nanoseconds of a start-up at a scale, over its rounds.
startup_ns() {
    awk -F, -v want="$1" '$1 == want { printf "%.0f\n", $4 * 1e9 }' "$work"/startup_"$2"_*.csv |
        sort -n | awk '{ v[NR] = $1 }
            END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Median peak resident memory in KiB of a start-up at a scale.
startup_rss() { cat "$work/rss_$1_$2"; }

mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

duration() {
    awk -v t="$1" 'BEGIN {
        if (t < 1e4) printf "%.2f µs", t / 1e3
        else if (t < 1e6) printf "%.1f µs", t / 1e3
        else if (t < 1e9) printf "%.2f ms", t / 1e6
        else printf "%.2f s", t / 1e9 }'
}

thousands() {
    awk -v s="$1" 'BEGIN { out = ""; while (length(s) > 3) { out = "," substr(s, length(s) - 2) out
                       s = substr(s, 1, length(s) - 3) }; print s out }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }

# Met when ours / floor is at most the bound.
verdict() {
    awk -v a="$1" -v b="$2" -v bound="$3" 'BEGIN { print (a <= b * bound) ? "met" : "MISSED" }'
}

row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

sizes=(655 6553 65535)
table() {
    echo "Benchmarks ($mode run), $(nproc) cores (nproc), $(uname -m)"
    echo
    row figure ours floor ratio goal
    row --- "---:" "---:" "---:" ---

    local ours floor
    ours=$(ns BM_LoadShippedBlock bench_catalogue)
    floor=$(ns BM_RawReadShippedBlock bench_catalogue)
    row "load the shipped block ($(counter BM_LoadShippedBlock bench_catalogue) series) vs open+seek+read+close" \
        "$(duration "$ours")" "$(duration "$floor")" "$(ratio "$ours" "$floor")" \
        "≤ 2x: $(verdict "$ours" "$floor" 2)"

    row "FillSeriesList, all 30 base hulls ($(counter BM_FillSeriesListAllBaseHulls bench_catalogue) names)" \
        "$(duration "$(ns BM_FillSeriesListAllBaseHulls bench_catalogue)")" – – –
    row "ComputeEffectiveHull, all $(thousands "$(counter BM_ComputeEffectiveHullAllTriples bench_catalogue)") triples" \
        "$(duration "$(ns BM_ComputeEffectiveHullAllTriples bench_catalogue)")" – – –
    row "search as the window opens ($(counter BM_SearchAsWindowOpens bench_catalogue) hits)" \
        "$(duration "$(ns BM_SearchAsWindowOpens bench_catalogue)")" – – –
    row "search, no equipment required ($(counter BM_SearchNoEquipment bench_catalogue) hits)" \
        "$(duration "$(ns BM_SearchNoEquipment bench_catalogue)")" – – –

    local n goal
    for n in "${sizes[@]}"; do
        ours=$(ns "BM_LoadGeneratedBlock/series:$n" bench_catalogue)
        floor=$(ns "BM_RawReadGeneratedBlock/series:$n" bench_catalogue)
        goal=–
        [ "$n" = "${sizes[-1]}" ] && goal="≤ 2x: $(verdict "$ours" "$floor" 2)"
        row "load a generated block, $(thousands "$n") series vs open+seek+read+close" \
            "$(duration "$ours")" "$(duration "$floor")" "$(ratio "$ours" "$floor")" "$goal"
    done

    local bench file label
    for bench in BM_SearchEveryHit BM_SearchAndFillResultsTable; do
        if [ "$bench" = BM_SearchEveryHit ]; then
            file=bench_catalogue label="search with every hit"
        else
            file=bench_results_table label="Start with every hit: search, table filled and painted"
        fi
        for n in "${sizes[@]}"; do
            ours=$(ns "$bench/series:$n" "$file")
            goal=–
            [ "$n" = "${sizes[-1]}" ] &&
                goal="≤ ~1 s: $(awk -v t="$ours" 'BEGIN { print (t <= 1e9) ? "met" : "MISSED" }')"
            row "$label, $(thousands "$n") series ($(thousands "$(counter "$bench/series:$n" "$file")") hits)" \
                "$(duration "$ours")" – – "$goal"
        done
        for i in 1 2; do
            ours=$(ns "$bench/series:${sizes[i]}" "$file")
            floor=$(ns "$bench/series:${sizes[i - 1]}" "$file")
            row "$label: growth, $(thousands "${sizes[i - 1]}") → $(thousands "${sizes[i]}") series (floor: the smaller)" \
                "$(duration "$ours")" "$(duration "$floor")" "$(ratio "$ours" "$floor")" \
                "≤ 12x: $(verdict "$ours" "$floor" 12)"
        done
    done

    # The floors: the first page built with stock widgets (no catalogue, no other page) and the
    # text window (the program's size and face, a tab row of two tabs and one label of Cyrillic
    # text), which the goals are set against, and the bare window.
    local scale at fname flabel rss_ours rss_floor
    for scale in 1 2; do
        at="scale 1"
        [ "$scale" = 2 ] && at="QT_SCALE_FACTOR=2"
        ours=$(startup_ns bench_startup_window "$scale")
        rss_ours=$(startup_rss bench_startup_window "$scale")
        for fname in bench_startup_page_floor bench_startup_text_floor bench_startup_floor; do
            floor=$(startup_ns "$fname" "$scale")
            case $fname in
            bench_startup_page_floor)
                flabel="first page, stock widgets" goal="≤ 1.1x: $(verdict "$ours" "$floor" 1.1)"
                ;;
            bench_startup_text_floor)
                flabel="text window" goal="≤ 1.3x: $(verdict "$ours" "$floor" 1.3)"
                ;;
            *) flabel="bare window" goal=– ;;
            esac
            row "start-up to the first painted window and out, $at (median; floor: $flabel)" \
                "$(duration "$ours")" "$(duration "$floor")" "$(ratio "$ours" "$floor")" "$goal"
        done
        for fname in bench_startup_page_floor bench_startup_text_floor bench_startup_floor; do
            rss_floor=$(startup_rss "$fname" "$scale")
            case $fname in
            bench_startup_page_floor) flabel="first page, stock widgets" goal=– ;;
            bench_startup_text_floor)
                flabel="text window"
                goal="≤ floor + 4 MiB: $(awk -v a="$rss_ours" -v b="$rss_floor" \
                    'BEGIN { print (a - b <= 4096) ? "met" : "MISSED" }')"
                ;;
            *) flabel="bare window" goal=– ;;
            esac
            row "peak memory (RSS, median) of that start-up, $at (floor: $flabel)" \
                "$(mib "$rss_ours")" "$(mib "$rss_floor")" \
                "$(ratio "$rss_ours" "$rss_floor") (+$(awk -v a="$rss_ours" -v b="$rss_floor" \
                    'BEGIN { printf "%.1f", (a - b) / 1024 }') MiB)" "$goal"
        done
    done

    # Resident memory before the 1,000 switches (after 300 to warm up) and after them.
    local before after
    before=$(awk '$1 == 0 { print $2 }' "$work/page_switches.txt")
    after=$(awk '$1 == 1000 { print $2 }' "$work/page_switches.txt")
    row "resident memory over 1,000 page switches with a screen reader client (floor: before them)" \
        "$(mib "$after")" "$(mib "$before")" "+$(awk -v a="$after" -v b="$before" \
            'BEGIN { printf "%.0f B a switch", (a - b) * 1024 / 1000 }')" \
        "flat, ≤ 1 kB a switch: $(awk -v a="$after" -v b="$before" \
            'BEGIN { print ((a - b) * 1024 / 1000 <= 1024) ? "met" : "MISSED" }')"
}

echo
table

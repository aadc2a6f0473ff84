#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The hullref authors
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang++, libFuzzer, ASan and UBSan into build-fuzz/ and fuzzes
# each on a copy of its corpus kept in the build folder. Any crash, leak, timeout or running out
# of memory fails the run; the input that caused it lands in build-fuzz/fuzz/<target>/artifacts/.
#
#   scripts/fuzz.sh [SECONDS]            each target for SECONDS (default 60) on one core
#   scripts/fuzz.sh --long [EXECS [MIN]] the long campaign: each target on all cores but one
#                                        until EXECS executions in all (default 100,000,000)
#                                        or MIN minutes (default 25), whichever comes first
#
# Inputs worth keeping go into tests/fuzz/corpus/<target>/ by hand (small ones only).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="$root/build-fuzz"

mode=short
seconds=60
if [ "${1:-}" = "--long" ]; then
    mode=long
    execs="${2:-100000000}"
    minutes="${3:-25}"
elif [ -n "${1:-}" ]; then
    seconds="$1"
fi

cmake --preset fuzz -B "$build"
targets=()
while IFS=$'\t' read -r name _; do
    targets+=("$name")
done <"$build/fuzz_targets.tsv"
# Every target in tests/fuzz/ is fuzzed: one that the configuration left out fails the run.
for source in tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    if [[ " ${targets[*]} " != *" $name "* ]]; then
        echo "fuzz.sh: $name is not configured (its library left out of this build?)" >&2
        exit 1
    fi
done
cmake --build "$build" --target "${targets[@]}"

# shellcheck source=scripts/sanitizer-env.sh
source scripts/sanitizer-env.sh

# Sums a final statistic over the logs given, or takes its maximum with "max".
final_stat() {
    local name="$1" how="$2"
    shift 2
    grep -h "^stat::$name:" "$@" | awk -v how="$how" '
        { v = $2 + 0; if (how == "max") { if (v > r) r = v } else r += v }
        END { printf "%d\n", r }'
}

status=0
while IFS=$'\t' read -r name binary corpus dict max_len; do
    work="$build/fuzz/$name"
    rm -rf "$work/artifacts" "$work"/fuzz-*.log
    mkdir -p "$work/corpus" "$work/artifacts"
    cp -n "$corpus"/* "$work/corpus/"
    options=(-dict="$dict" -max_len="$max_len" -rss_limit_mb=2048 -timeout=10
             -report_slow_units=1 -print_final_stats=1 -artifact_prefix="$work/artifacts/")
    echo "=== $name"
    if [ "$mode" = short ]; then
        "$binary" "$work/corpus" "${options[@]}" -max_total_time="$seconds" \
            >"$work/fuzz-0.log" 2>&1 || status=1
    else
        workers=$(($(nproc) > 1 ? $(nproc) - 1 : 1))
        (cd "$work" && "$binary" "$work/corpus" "${options[@]}" -jobs="$workers" \
            -workers="$workers" -runs=$((execs / workers)) -max_total_time=$((minutes * 60)) \
            >"$work/fuzz-main.log" 2>&1) || status=1
    fi
    logs=("$work"/fuzz-[0-9]*.log)
    echo "executions $(final_stat number_of_executed_units sum "${logs[@]}")," \
        "peak rss $(final_stat peak_rss_mb max "${logs[@]}") MB," \
        "slowest input $(final_stat slowest_unit_time_sec max "${logs[@]}") s," \
        "corpus $(find "$work/corpus" -type f | wc -l) inputs"
    if compgen -G "$work/artifacts/*" >/dev/null; then
        ls -l "$work/artifacts"
        grep -h -A30 -E "ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error|fuzz_[a-z_]+: " \
            "${logs[@]}" | head -60 || true
        # Slow inputs are reported, not failed: only crashes, leaks, timeouts and OOMs fail.
        if compgen -G "$work/artifacts/[!s]*" >/dev/null; then
            status=1
        fi
    fi
done <"$build/fuzz_targets.tsv"
exit "$status"

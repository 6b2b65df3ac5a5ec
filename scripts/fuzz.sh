#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (in build-fuzz/) and fuzzes each for the given
# number of seconds (default 40), as many at a time as there are processors, starting from the
# seed corpora in tests/fuzz/corpus/.
# Fails on any crash, sanitizer report, leak or round-trip mismatch, and when a harness never
# reached one of the outcomes it counts (its "reached <outcome> 0" lines).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${1:-40}"
qx_install_packages cmake make g++
qx_install_clang
build_dir="${QX_FUZZ_BUILD_DIR:-$QX_ROOT/build-fuzz}"
qx_build "$build_dir" RelWithDebInfo -DCMAKE_CXX_COMPILER="$(command -v clang++)" -DQX_FUZZ=ON \
    -DQX_WERROR=ON

# One harness, its report in "$build_dir/$1.report" and its outcome, 0 or 1, in
# "$build_dir/$1.failed".
fuzz_one() {
    if fuzz_harness "$1" >"$build_dir/$1.report" 2>&1; then
        echo 0 >"$build_dir/$1.failed"
    else
        echo 1 >"$build_dir/$1.failed"
    fi
}

fuzz_harness() {
    local harness="$1"
    local seeds="$QX_ROOT/tests/fuzz/corpus/$harness"
    local work="$build_dir/corpus/$harness" # new finds stay out of the repository
    local log="$build_dir/$harness.log"
    mkdir -p "$work"
    echo "== $harness: ${seconds}s"
    if ! "$build_dir/tests/fuzz/$harness" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build_dir/$harness-" "$work" "$seeds" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$harness failed; the input that failed is in $build_dir/$harness-*"
        return 1
    fi
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || return 1
    grep -E '^reached ' "$log" || return 1
    if grep -qE '^reached [^ ]+ 0$' "$log"; then
        echo "$harness never reached: $(grep -E '^reached [^ ]+ 0$' "$log" | cut -d' ' -f2 | xargs)"
        return 1
    fi
}

# A harness keeps one processor busy: as many at a time as there are processors, each for its
# full time.
harnesses=(RecordsFuzzer SavedGameFuzzer TableFileFuzzer)
for harness in "${harnesses[@]}"; do
    rm -f "$build_dir/$harness.failed"
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    fuzz_one "$harness" &
done
wait
failed=0
for harness in "${harnesses[@]}"; do
    cat "$build_dir/$harness.report"
    if [ "$(cat "$build_dir/$harness.failed" 2>/dev/null)" != 0 ]; then
        failed=1
    fi
done
exit "$failed"

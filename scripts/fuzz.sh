#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (in build-fuzz/) and fuzzes each for the given
# number of seconds (default 40), starting from the seed corpora in tests/fuzz/corpus/.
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

for harness in RecordsFuzzer SavedGameFuzzer TableFileFuzzer; do
    seeds="$QX_ROOT/tests/fuzz/corpus/$harness"
    work="$build_dir/corpus/$harness" # new finds stay out of the repository
    mkdir -p "$work"
    log="$build_dir/$harness.log"
    echo "== $harness: ${seconds}s"
    if ! "$build_dir/tests/fuzz/$harness" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build_dir/$harness-" "$work" "$seeds" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$harness failed; the input that failed is in $build_dir/$harness-*"
        exit 1
    fi
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$log"
    grep -E '^reached ' "$log"
    if grep -qE '^reached [^ ]+ 0$' "$log"; then
        echo "$harness never reached: $(grep -E '^reached [^ ]+ 0$' "$log" | cut -d' ' -f2 | xargs)"
        exit 1
    fi
done

#!/usr/bin/env bash
# Installs what is missing, builds an optimised tree in build-bench/ and runs the benchmarks:
# the core and painting figures (Google Benchmark), the start-up figures under Xvfb, and the
# solver's figures: shortest solutions of 4x4 boards, short ones of larger boards, the automaton
# of duplicate move sequences.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_install_packages "${QX_PLAY_PACKAGES[@]}" "${QX_BENCH_PACKAGES[@]}"
build_dir="${QX_BUILD_DIR:-$QX_ROOT/build-bench}"
qx_build "$build_dir" Release -DQX_BUILD_BENCHMARKS=ON

"$build_dir/bench/qx_core_bench"
QT_QPA_PLATFORM=offscreen "$build_dir/bench/qx_app_bench"
python3 "$QX_ROOT/bench/startup.py" "$build_dir" "${QX_STARTUP_RUNS:-21}"
"$build_dir/bench/qx_solver_bench" "$build_dir/qx-solve"
"$build_dir/bench/qx_short_bench"
"$build_dir/bench/qx_move_pruning_bench" --tables "$build_dir/packaging/tables"

#!/usr/bin/env bash
# Installs what is missing, then runs every check of the project:
#   1. the test suite built with g++ (build-tests/), warnings as errors, with the checks of the
#      resources and of the Debian package;
#   2. the same suite built with clang++, warnings as errors, and run with AddressSanitizer and
#      UndefinedBehaviorSanitizer (build-asan/), the core and solver tests also checked for leaks:
#      so every part of the project (the benchmarks too) builds with both compilers;
#   3. the solver's tests of its threads (the worker pool, the shared search, the table build,
#      the table cache) built with clang++ and run with ThreadSanitizer (build-tsan/);
#   4. fuzzing of the three file readers (build-fuzz/), QX_FUZZ_SECONDS (default 40) each;
#   5. qx for Windows (scripts/windows.sh --test): qx.exe for 64-bit and 32-bit Windows with
#      their packages, the core's and the window's tests under Wine, and the game, its files and
#      its installer driven under Wine as a player would;
#   6. formatting, clang-tidy and cppcheck (those of all but the Windows sources run beside
#      stages 2 to 5, at the lowest priority).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_install_packages "${QX_PLAY_PACKAGES[@]}" "${QX_TEST_PACKAGES[@]}"
qx_install_clang
cd "$QX_ROOT"
# The window tests draw off screen: no display is needed.
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

echo "==== tests"
qx_build_tests
ctest --test-dir "$QX_TESTS_DIR" --output-on-failure --parallel "$jobs"

# The static checks of all but the Windows sources need only that tree: they run beside the
# stages below, at the lowest priority, in the time those leave (their links, the waits of the
# tests under Wine), and are told at the end.
lint_log="$QX_TESTS_DIR/lint.log"
# In a session of their own, which the kernel may schedule as a group of its own: that group
# is given the lowest priority too (its nice), else it would share the processors equally with
# this one.
QX_BUILD_DIR="$QX_TESTS_DIR" QX_LINT_SOURCES=linux setsid bash -c \
    '{ echo 19 >/proc/self/autogroup; } 2>/dev/null; exec nice -n 19 bash scripts/lint.sh' \
    >"$lint_log" 2>&1 &
lint_pid=$!
# A stage that fails ends the checks beside it too (their own process group).
trap 'kill -- "-$lint_pid" 2>/dev/null || true' EXIT

echo "==== tests with sanitizers, built with clang"
# The solver's search tables, which the first stage built: the same files serve every build.
solver_tables="$QX_TESTS_DIR/tests/solver/tables"
# At -O1, as the sanitizers' makers advise: the checks stay (and the assertions, without
# NDEBUG), and the long searches and table builds among the tests take a seventh of the time
# they take unoptimised.
qx_build "$QX_ROOT/build-asan" Debug -DCMAKE_CXX_COMPILER="$(command -v clang++)" \
    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DBUILD_TESTING=ON -DQX_WERROR=ON -DQX_SANITIZE=ON \
    -DQX_BUILD_BENCHMARKS=ON -DQX_SOLVER_TEST_TABLES="$solver_tables"
# Qt and fontconfig keep caches for the life of the process, so leaks are looked for only in
# the tests of the core and of the solver, which use neither: their tests ask for it.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs"

echo "==== the solver's threads under ThreadSanitizer, built with clang"
# ThreadSanitizer slows the solver tenfold, so only the tests that run threads are built and
# run, over the tables the first stage built.
qx_configure "$QX_ROOT/build-tsan" RelWithDebInfo -DCMAKE_CXX_COMPILER="$(command -v clang++)" \
    -DBUILD_TESTING=ON -DQX_WERROR=ON -DQX_TSAN=ON -DQX_SOLVER_TEST_TABLES="$solver_tables"
cmake --build build-tsan --target qx_solver_tests --parallel "$jobs"
threaded_tests="WorkerPool.*:RunClaims.*:BuildPatternTable.*:TableStore.*"
threaded_tests+=":SolveOptimally.SharedAmongWorkersAsAlone"
threaded_tests+=":SolveOptimally.ObserverHearsEachBoundAsItsIterationStarts"
threaded_tests+=":SolveOptimally.GivesUpAtItsNodeLimit:SolveOptimally.GivesUpOnAStopRequest"
threaded_tests+=":SolveOptimally.TheAutomatonLeavesOutNodesNotSolutions"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" QX_SOLVER_TEST_TABLES="$solver_tables" \
    build-tsan/tests/solver/qx_solver_tests --gtest_filter="$threaded_tests"

echo "==== fuzzing"
bash scripts/fuzz.sh "${QX_FUZZ_SECONDS:-40}"

echo "==== qx for Windows, tested under Wine"
bash scripts/windows.sh --test

echo "==== static checks"
lint_status=0
wait "$lint_pid" || lint_status=$?
cat "$lint_log"
[ "$lint_status" -eq 0 ] || exit "$lint_status"
QX_BUILD_DIR="$QX_TESTS_DIR" QX_LINT_SOURCES=windows bash scripts/lint.sh

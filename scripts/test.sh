#!/usr/bin/env bash
# Installs what is missing, then runs every check of the project:
#   1. the test suite, built with warnings as errors;
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, and a leak
#      check of the core tests;
#   3. fuzzing of the two file readers, QX_FUZZ_SECONDS (default 60) each;
#   4. formatting, clang-tidy and cppcheck.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_install_packages
cd "$QX_ROOT"
# The window tests draw off screen: no display is needed.
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

echo "==== tests"
QX_BUILD_DIR="$QX_ROOT/build" qx_build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DQX_WERROR=ON
ctest --test-dir build --output-on-failure --parallel "$jobs"

echo "==== tests with sanitizers"
QX_BUILD_DIR="$QX_ROOT/build-asan" qx_build -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
    -DQX_WERROR=ON -DQX_SANITIZE=ON -DQX_BUILD_BENCHMARKS=OFF
# Qt and fontconfig keep caches for the life of the process, so leaks are checked on the
# core alone.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1 build-asan/tests/qx_core_tests --gtest_brief=1

echo "==== fuzzing"
bash scripts/fuzz.sh "${QX_FUZZ_SECONDS:-60}"

echo "==== static checks"
QX_BUILD_DIR="$QX_ROOT/build" bash scripts/lint.sh

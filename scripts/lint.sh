#!/usr/bin/env bash
# Static checks of src/: formatting, clang-tidy (with the project's .clang-tidy) and cppcheck.
# Needs the compile commands of a built tree that includes the tests: by default the test
# suite's tree build-tests/ (made by dev.sh or test.sh), or the one named by QX_BUILD_DIR.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_install_packages clang-format clang-tidy cppcheck git
build_dir="${QX_BUILD_DIR:-$QX_TESTS_DIR}"
if [ ! -f "$build_dir/compile_commands.json" ]; then
    echo "No compile commands in $build_dir: build the tests first (bash scripts/dev.sh)." >&2
    exit 1
fi
cd "$QX_ROOT"
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
    'packaging/*.cpp')
mapfile -t units < <(git ls-files 'src/*.cpp' 'packaging/*.cpp')

echo "== clang-format"
clang-format --dry-run -Werror "${sources[@]}"

echo "== clang-tidy"
run-clang-tidy -quiet -p "$build_dir" -j "$(nproc)" "${units[@]/#/$QX_ROOT/}" >"$build_dir/clang-tidy.log" 2>&1 ||
    { grep -E 'warning:|error:' "$build_dir/clang-tidy.log" | sort -u; exit 1; }

echo "== cppcheck"
cppcheck --enable=warning,performance,portability,style --std=c++20 --library=qt \
    --error-exitcode=1 --inline-suppr --suppress=missingIncludeSystem --quiet \
    -I src/core -I src/app src/
echo "static checks clean"

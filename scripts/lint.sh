#!/usr/bin/env bash
# Static checks of src/: formatting, clang-tidy (with the project's .clang-tidy) and cppcheck.
# Needs the compile commands of a built tree that includes the tests: by default the test
# suite's tree build-tests/ (made by dev.sh or test.sh), or the one named by QX_BUILD_DIR.
# QX_LINT_SOURCES=linux checks all but the Windows sources, =windows only those (in the tree
# that windows.sh made); both by default.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_install_packages clang-format clang-tidy cppcheck git
build_dir="${QX_BUILD_DIR:-$QX_TESTS_DIR}"
lint_sources="${QX_LINT_SOURCES:-all}"
if [ "$lint_sources" != windows ] && [ ! -f "$build_dir/compile_commands.json" ]; then
    echo "No compile commands in $build_dir: build the tests first (bash scripts/dev.sh)." >&2
    exit 1
fi
cd "$QX_ROOT"
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
    'packaging/*.cpp')
mapfile -t units < <(git ls-files 'src/*.cpp' 'packaging/*.cpp')

if [ "$lint_sources" != windows ]; then
    echo "== clang-format"
    clang-format --dry-run -Werror "${sources[@]}"

    echo "== clang-tidy"
    run-clang-tidy -quiet -p "$build_dir" -j "$(nproc)" "${units[@]/#/$QX_ROOT/}" \
        >"$build_dir/clang-tidy.log" 2>&1 ||
        { grep -E 'warning:|error:' "$build_dir/clang-tidy.log" | sort -u; exit 1; }

    echo "== cppcheck"
    cppcheck -j "$(nproc)" --enable=warning,performance,portability,style --std=c++20 --library=qt \
        --error-exitcode=1 --inline-suppr --suppress=missingIncludeSystem --quiet \
        -I src/core -I src/app src/
fi

# The Windows sources, in the 64-bit Windows build's tree when windows.sh made one. Clang reads
# them as the mingw-w64 compiler does: for its target, with that compiler's own C++ headers (its
# headers of intrinsics are GCC's, and clang has its own).
windows_dir="${QX_WINDOWS_BUILD_DIR:-$QX_ROOT/build-win64}"
if [ "$lint_sources" != linux ] && [ -f "$windows_dir/compile_commands.json" ]; then
    echo "== clang-tidy, Windows sources"
    mapfile -t windows_units < <(git ls-files 'src/win/*.cpp' 'src/core/*Windows.cpp' \
        'src/solver/*Windows.cpp')
    extra_args=(-extra-arg=--target=x86_64-w64-mingw32)
    while read -r include; do
        extra_args+=("-extra-arg=-isystem$include")
    done < <(echo | x86_64-w64-mingw32-g++-posix -xc++ -E -v - 2>&1 |
        sed -n '/#include <...> search starts here:/,/End of search list/p' |
        grep -E '^ .*/include/c\+\+|^ .*-mingw32/include$')
    run-clang-tidy -quiet -p "$windows_dir" -j "$(nproc)" "${extra_args[@]}" \
        "${windows_units[@]/#/$QX_ROOT/}" >"$windows_dir/clang-tidy.log" 2>&1 ||
        { grep -E 'warning:|error:' "$windows_dir/clang-tidy.log" | sort -u; exit 1; }
fi

echo "static checks clean"

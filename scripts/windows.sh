#!/usr/bin/env bash
# Builds qx for Windows on Debian with the mingw-w64 cross compilers, installing what is missing:
#   bash scripts/windows.sh          qx.exe and qx-solve.exe for 64-bit (build-win64/) and 32-bit
#                                    Windows (build-win32/), statically linked, each with its
#                                    portable archive and its installer in <build>/packages/
#   bash scripts/windows.sh --test   the same, then the tests under Wine on a virtual display
#                                    of their own: the core's, the window's and the solver's
#                                    tests cross-built for 64-bit Windows, and the game, the
#                                    solver, their files and the installer driven as a player
#                                    would (tests/wine, built in the Linux tree build-tests/)
# Both builds check that the programs need no DLL beyond Windows' own. The 32-bit build cannot
# run here (the kernel runs no 32-bit Linux programs, which 32-bit Wine needs): it is built and
# checked, not run; with --test, while the tests run. The packages take the 4×4 tables of qx-solve that a Linux build made, the
# same bytes on every system: QX_WINDOWS_TABLES, by default build-tests/packaging/tables, which
# the Linux test tree makes (or finds made by its tests) when it is not given; the solver's tests
# read the tables that the Linux tests share, build-tests/tests/solver/tables.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

testing=no
case "${1:-}" in
--test) testing=yes ;;
"") ;;
*)
    echo "usage: $0 [--test]" >&2
    exit 2
    ;;
esac

# The Linux test tree, which makes the tables, needs the Linux build's packages too.
if [ "$testing" = yes ] || [ -z "${QX_WINDOWS_TABLES:-}" ]; then
    qx_install_packages "${QX_WINDOWS_PACKAGES[@]}" "${QX_PLAY_PACKAGES[@]}" \
        "${QX_TEST_PACKAGES[@]}"
else
    qx_install_packages "${QX_WINDOWS_PACKAGES[@]}"
fi
if [ "$testing" = yes ]; then
    qx_install_packages "${QX_WINDOWS_TEST_PACKAGES[@]}"
fi
cd "$QX_ROOT"
jobs="$(nproc)"
if [ -n "${QX_WINDOWS_TABLES:-}" ]; then
    tables="$QX_WINDOWS_TABLES"
else
    tables="$QX_TESTS_DIR/packaging/tables"
    qx_configure_tests
    tests_configured=yes
    cmake --build "$QX_TESTS_DIR" --parallel "$jobs" --target qx-solve-tables
fi

# qx_windows_build <build dir> <x86_64|i686> <what to build>...: one Windows build tree,
# configured with all of its settings every time, as every tree here is.
qx_windows_build() {
    local build_dir="$1" arch="$2"
    shift 2
    qx_configure "$build_dir" Release -DCMAKE_TOOLCHAIN_FILE="$QX_ROOT/cmake/MingwToolchain.cmake" \
        -DQX_MINGW_ARCH="$arch" -DQX_WERROR=ON -DBUILD_TESTING=ON \
        -DQX_WINDOWS_TABLES="$tables" -DQX_SOLVER_TEST_TABLES="$QX_TESTS_DIR/tests/solver/tables"
    local target
    for target in "$@"; do
        cmake --build "$build_dir" --parallel "$jobs" --target "$target"
    done
    ctest --test-dir "$build_dir" --output-on-failure --label-regex imports
}

win64="$QX_ROOT/build-win64"
win32="$QX_ROOT/build-win32"
list_programs() {
    ls -l "$win64"/qx.exe "$win64"/qx-solve.exe "$win32"/qx.exe "$win32"/qx-solve.exe \
        "$win64"/packages/*.zip "$win64"/packages/*.exe "$win32"/packages/*.zip \
        "$win32"/packages/*.exe
}

# The 32-bit build is only built: its tests could not run.
if [ "$testing" = no ]; then
    qx_windows_build "$win64" x86_64 qx qx-solve qx-windows-packages
    qx_windows_build "$win32" i686 qx qx-solve qx-windows-packages
    list_programs
    exit 0
fi
qx_windows_build "$win64" x86_64 all qx-windows-packages
# While the tests run, most of them waiting for Wine and its windows, the 32-bit build is made
# beside them; what it says comes after theirs.
win32_log="$(mktemp)"
qx_windows_build "$win32" i686 qx qx-solve qx-windows-packages >"$win32_log" 2>&1 &
win32_build=$!

# One virtual display and one Wine prefix (in build-win64/) for every test; Wine's programs are
# ended, and the display closed, however the tests end. Programs that an earlier run left behind
# would still draw on its display.
"$win64/wine-run.sh" --stop
display_fd_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$display_fd_file" 2>/dev/null &
xvfb=$!
stop_everything() {
    "$win64/wine-run.sh" --stop || true
    kill "$xvfb" 2>/dev/null || true
    rm -f "$display_fd_file"
    # A failed test ends the script before the 32-bit build: that ends first.
    wait "$win32_build" 2>/dev/null || true
    rm -f "$win32_log"
}
trap stop_everything EXIT
for _ in $(seq 100); do
    [ -s "$display_fd_file" ] && break
    sleep 0.1
done
DISPLAY=":$(head -n 1 "$display_fd_file")"
export DISPLAY

echo "== the core's, the window's and the solver's tests under Wine"
ctest --test-dir "$win64" --output-on-failure

echo "== the game and the solver under Wine, as a player meets them"
[ "${tests_configured:-no}" = yes ] || qx_configure_tests
cmake --build "$QX_TESTS_DIR" --parallel "$jobs" --target qx_wine_tests
QX_WINDOWS_BUILD="$win64" ctest --test-dir "$QX_TESTS_DIR" --output-on-failure --label-regex wine

echo "== the 32-bit build"
built=0
wait "$win32_build" || built=$?
cat "$win32_log"
[ "$built" -eq 0 ] || { echo "windows.sh: the 32-bit build failed" >&2; exit 1; }
list_programs

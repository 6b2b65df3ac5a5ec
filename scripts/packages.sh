# The Debian packages that the commands need, by purpose: play.sh installs the first list (and
# a virtual display when there is no display), test.sh adds the second, bench.sh the third;
# windows.sh installs the Windows lists.
# Sourced by common.sh.
# shellcheck shell=bash

# Building and playing the game: the compiler, CMake, Qt 6 and the fonts and Qt's Russian
# translations that the game uses.
QX_PLAY_PACKAGES=(
    cmake make g++
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-liberation qt6-translations-l10n
)

# A virtual X display, for a machine that has none.
QX_DISPLAY_PACKAGES=(xvfb xauth)

# What the tests add: GoogleTest; Google Benchmark, as the suite's build compiles the
# benchmarks too; clang, the second compiler, for the sanitizer build and fuzzing (with its
# sanitizer and fuzzer runtime, whose package carries clang's version: qx_install_clang picks
# it); the static checks; a virtual display with a window manager and libxcb, to look at the
# framed window; a face with a line of exactly 13 pixels at one of its sizes, for the records
# list's font; the tools that check the resources (and make the Windows icons that the
# resource script names), and those that build the Debian package
# (cpack calls dpkg-shlibdeps and file) and check it; Perl's fcntl() locks, with which a test
# holds a lock as apt does; Python, whose JSON reader a test reads the solver's JSON with.
QX_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format clang-tidy cppcheck git
    xvfb xauth openbox libxcb1-dev fonts-dejavu-core
    binutils-mingw-w64-i686 icoutils desktop-file-utils appstream shared-mime-info
    libxml2-utils dpkg-dev file lintian
    libfile-fcntllock-perl python3
)

# What the benchmarks add: Google Benchmark, and for the start-up figures an X server of their
# own, xdotool to find the game's window and Python to run them.
QX_BENCH_PACKAGES=(libbenchmark-dev xvfb xdotool python3)

# Building qx for Windows (windows.sh): CMake, the mingw-w64 cross compilers for 64-bit and
# 32-bit Windows in their variant with POSIX threads, icoutils for the icons, NSIS for the
# installer, and GoogleTest's sources, from which the build makes the tests (the check of the
# programs' DLLs runs in every build).
QX_WINDOWS_PACKAGES=(
    cmake make
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
    binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
    icoutils nsis googletest
)

# And testing it (windows.sh --test): 64-bit Wine with the fonts of a Windows system, a virtual
# display and xdotool to press and type at the game as a player would.
QX_WINDOWS_TEST_PACKAGES=(wine64 fonts-wine xvfb xauth xdotool)

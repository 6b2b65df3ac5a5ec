# The Debian packages that the commands need, by purpose: play.sh installs the first list (and
# a virtual display when there is no display), test.sh adds the second, bench.sh the third.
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
# holds a lock as apt does.
QX_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format clang-tidy cppcheck git
    xvfb xauth openbox libxcb1-dev fonts-dejavu-core
    binutils-mingw-w64-i686 icoutils desktop-file-utils appstream dpkg-dev file lintian
    libfile-fcntllock-perl
)

# What the benchmarks add: Google Benchmark, and for the start-up figures an X server of their
# own, xdotool to find the game's window and Python to run them.
QX_BENCH_PACKAGES=(libbenchmark-dev xvfb xdotool python3)

# Shared by the commands in scripts/: installs what is missing from Debian's packages and
# configures and builds a build tree.
# shellcheck shell=bash

QX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$QX_ROOT/scripts/packages.sh"

qx_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

qx_apt_lists_fresh=no
qx_apt_update() {
    if [ "$qx_apt_lists_fresh" = no ]; then
        qx_as_root apt-get update -q
        qx_apt_lists_fresh=yes
    fi
}

qx_is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'
}

# Installs the packages given that are not installed yet.
qx_install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        qx_is_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    qx_apt_update
    qx_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
}

# Installs clang and the sanitizer and fuzzer runtime of its version (libclang-rt-<major>-dev),
# where the release ships that runtime as a package of its own.
qx_install_clang() {
    qx_install_packages clang
    local version
    version="$(clang -dumpversion)"
    local runtime="libclang-rt-${version%%.*}-dev"
    qx_is_installed "$runtime" && return 0
    apt-cache show "$runtime" >/dev/null 2>&1 || qx_apt_update
    if apt-cache show "$runtime" >/dev/null 2>&1; then
        qx_install_packages "$runtime"
    fi
}

# qx_build <build dir> <build type> [-D<setting>=<value>...]
# Configures and builds one build tree. Each tree has one purpose, and every setting that
# differs between purposes is passed each time, off unless given, so that no tree keeps a
# setting from an older configuration.
qx_build() {
    qx_configure "$@"
    cmake --build "$1" --parallel "$(nproc)"
}

# qx_configure <build dir> <build type> [-D<setting>=<value>...]: qx_build's configuration
# alone, for a tree of which only some targets are built.
qx_configure() {
    local build_dir="$1" build_type="$2"
    shift 2
    cmake -S "$QX_ROOT" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" \
        -DBUILD_TESTING=OFF -DQX_WERROR=OFF -DQX_BUILD_BENCHMARKS=OFF -DQX_SANITIZE=OFF \
        -DQX_TSAN=OFF -DQX_FUZZ=OFF "$@"
}

# The test suite's tree, shared by test.sh, dev.sh and lint.sh: warnings are errors, and the
# benchmarks are built too so that they keep compiling.
QX_TESTS_DIR="$QX_ROOT/build-tests"
qx_build_tests() {
    qx_build "$QX_TESTS_DIR" RelWithDebInfo -DBUILD_TESTING=ON -DQX_WERROR=ON \
        -DQX_BUILD_BENCHMARKS=ON -DQX_SOLVER_TEST_TABLES="$QX_TESTS_DIR/tests/solver/tables"
}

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

# How long the package step waits, in seconds, for another package manager to let go of apt's
# and dpkg's locks: on a fresh machine the unattended upgrades often hold them for minutes.
QX_APT_LOCK_WAIT="${QX_APT_LOCK_WAIT:-600}"
# The locks that apt-get takes: dpkg's, the package lists' (`apt-get update`) and the download
# folder's.
QX_APT_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
    /var/cache/apt/archives/lock)

# The process that holds the lock on `file`, as "<pid> (<name>)", or nothing. apt and dpkg lock
# with fcntl(), and the kernel lists every such lock in /proc/locks by the file's inode.
qx_lock_holder() {
    local inode
    inode="$(stat -c %i "$1" 2>/dev/null)" || return 0
    local pid
    pid="$(awk -v inode="$inode" '{
        for (i = 2; i <= NF; ++i) {
            if ($i ~ /^[0-9a-f]+:[0-9a-f]+:[0-9]+$/) {
                n = split($i, id, ":")
                if (id[n] == inode) { print $(i - 1); exit }
                break
            }
        }
    }' /proc/locks 2>/dev/null)"
    [ -n "$pid" ] || return 0
    echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo '?'))"
}

# Waits, saying so, until no other process holds one of apt's locks, for QX_APT_LOCK_WAIT
# seconds at most. apt-get itself waits for dpkg's lock when asked to, but not for that of the
# package lists: `apt-get update` gives up at once when another one runs.
qx_wait_for_apt_locks() {
    local waited=0 told=no lock holder
    while :; do
        holder=""
        for lock in "${QX_APT_LOCKS[@]}"; do
            holder="$(qx_lock_holder "$lock")"
            [ -n "$holder" ] && break
        done
        if [ -z "$holder" ]; then
            [ "$told" = yes ] && echo "The package lock is free; going on."
            return 0
        fi
        if [ "$waited" -ge "$QX_APT_LOCK_WAIT" ]; then
            echo "Waited ${waited}s for process $holder; trying all the same."
            return 0
        fi
        if [ "$told" = no ]; then
            echo "Waiting for another package manager to finish: process $holder holds $lock" \
                "(up to ${QX_APT_LOCK_WAIT}s)..."
            told=yes
        fi
        sleep 1
        waited=$((waited + 1))
    done
}

# apt-get as root, once no other package manager is at work; should one start in between, apt-get
# waits for dpkg's lock too.
qx_apt_get() {
    qx_wait_for_apt_locks
    qx_as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout="$QX_APT_LOCK_WAIT" "$@"
}

qx_apt_lists_fresh=no
qx_apt_update() {
    if [ "$qx_apt_lists_fresh" = no ]; then
        qx_apt_get update -q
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
    qx_apt_get install -y -q --no-install-recommends "${missing[@]}"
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
    local settings=(-DQX_WERROR=OFF -DQX_BUILD_BENCHMARKS=OFF -DQX_SANITIZE=OFF -DQX_TSAN=OFF
        -DQX_FUZZ=OFF)
    # The fuzzing tree builds the harnesses alone: there the tests' switch means nothing, and
    # CMake would say that it was not used.
    case " $* " in
    *" -DQX_FUZZ=ON "*) ;;
    *) settings+=(-DBUILD_TESTING=OFF) ;;
    esac
    cmake -S "$QX_ROOT" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "${settings[@]}" "$@"
}

# The test suite's tree, shared by test.sh, dev.sh and lint.sh: warnings are errors, and the
# benchmarks are built too so that they keep compiling.
QX_TESTS_DIR="$QX_ROOT/build-tests"
qx_configure_tests() {
    qx_configure "$QX_TESTS_DIR" RelWithDebInfo -DBUILD_TESTING=ON -DQX_WERROR=ON \
        -DQX_BUILD_BENCHMARKS=ON -DQX_SOLVER_TEST_TABLES="$QX_TESTS_DIR/tests/solver/tables"
}
qx_build_tests() {
    qx_configure_tests
    cmake --build "$QX_TESTS_DIR" --parallel "$(nproc)"
}

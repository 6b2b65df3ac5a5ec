# Shared by play.sh and test.sh: installs what is missing from Debian's packages and builds.
# shellcheck shell=bash

QX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building, playing and testing need on Debian 12.
QX_PACKAGES=(
    cmake make g++
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-liberation qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    clang libclang-rt-14-dev clang-format clang-tidy cppcheck
    binutils-mingw-w64-i686 desktop-file-utils appstream dpkg-dev
)

qx_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs the packages given (or QX_PACKAGES) that are not installed yet.
qx_install_packages() {
    local wanted=("$@")
    [ ${#wanted[@]} -gt 0 ] || wanted=("${QX_PACKAGES[@]}")
    local missing=()
    local package
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    qx_as_root apt-get update -q
    qx_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
}

# Configures and builds into build/ (or $QX_BUILD_DIR) with any extra CMake arguments given.
qx_build() {
    local build_dir="${QX_BUILD_DIR:-$QX_ROOT/build}"
    cmake -S "$QX_ROOT" -B "$build_dir" "$@"
    cmake --build "$build_dir" --parallel "$(nproc)"
}

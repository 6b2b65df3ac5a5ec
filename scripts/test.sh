#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_install_packages
export QX_BUILD_DIR="${QX_BUILD_DIR:-$QX_ROOT/build}"
qx_build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQX_WERROR=ON

# The window tests draw off screen: no display is needed.
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$QX_BUILD_DIR" --output-on-failure --parallel "$(nproc)"

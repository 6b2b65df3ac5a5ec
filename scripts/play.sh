#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

qx_install_packages
qx_build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQX_BUILD_BENCHMARKS=OFF

game="${QX_BUILD_DIR:-$QX_ROOT/build}/qx"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting qx on a virtual one (xvfb-run). Stop it with Ctrl+C."
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$game"
fi
exec "$game"

#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARNITH_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): Zarnith needs a desktop to show its window."
    echo "Run this command again from a terminal of your desktop session. The game was built: build/release/bin/zarnith"
    exit 1
fi
exec build/release/bin/zarnith "$@"

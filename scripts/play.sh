#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
# Every option is given, so a folder scripts/test.sh configured builds just the game.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARNITH_TESTS=OFF -DZARNITH_BENCH=OFF \
    -DZARNITH_SANITIZE=OFF -DZARNITH_WERROR=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): Zarnith needs a desktop to show its window."
    echo "play.sh: built build/release/bin/zarnith but did not start it; run this command again from a terminal of your desktop session."
    exit 1
fi
echo "play.sh: built build/release/bin/zarnith; starting it."
exec build/release/bin/zarnith "$@"

#!/usr/bin/env bash
# Builds the game in Release with debug info and runs it on the bundled assets.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target pebblewick

GAME="$PWD/build/release/bin/pebblewick"
if [ -n "${DISPLAY:-}" ]; then
  exec "$GAME" "$@"
else
  # Nobody sees a window on the virtual server: no start dialog waits for a
  # click, and the smoke stage runs a few frames and ends the game.
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$GAME" --dialog=false --level=smoke "$@" </dev/null
fi

#!/usr/bin/env bash
# Builds the game in Release with debug info and runs it on the bundled assets.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_BENCH=OFF >/dev/null

# The game is built and baked in both cases, so that it is there to play
# afterwards: the build bakes the bundled levels into assets/bin (their
# caches and preloaders), under Xvfb, before the game first starts.
if [ -n "${DISPLAY:-}" ]; then
  cmake --build build/release -j "$(nproc)" --target pebblewick pebblewick_bake
  exec "$PWD/build/release/bin/pebblewick" "$@"
fi

# Nobody sees a window on the virtual server: no start dialog waits for a
# click. The recorded demo play-through is replayed at its fixed step, from
# the logos through the title menu, New game, the intro and the loading into
# demo01, where the player walks, aims and cuts the crystal, to the in-game
# menu; a picture is kept at each step, and the record's end ends the game.
# It runs in a folder made afresh, so that it starts without the profile
# (and its save point) of a run before, in a window of 1280 x 720 so that
# the pictures' words can be read. The record was made in development mode,
# which the replay's own options ask for, and which keeps the log in that
# folder.
cmake --build build/release -j "$(nproc)" --target pebblewick pebblewick_bake pebblewick_replay
REPLAY="$PWD/build/replay"
rm -rf "$REPLAY"
mkdir -p "$REPLAY/data/pebblewick"
ln -s "$PWD/assets" "$REPLAY/assets"
echo "retail = false" > "$REPLAY/data/pebblewick/options.txt"
XDG_DATA_HOME="$REPLAY/data" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$PWD/build/release/bin/pebblewick_replay" "$PWD/assets/records/demoplay.txt" "$REPLAY/screenshots" \
  --workdir="$REPLAY" --dialog=false --audio=null --width=1280 --height=720 "$@" </dev/null
echo "Screenshots of the replayed demo play-through: $REPLAY/screenshots (log: $REPLAY/logfile.txt)"
echo "To play, start $PWD/build/release/bin/pebblewick on a display; it keeps the player's files in" \
  "${XDG_DATA_HOME:-$HOME/.local/share}/pebblewick"

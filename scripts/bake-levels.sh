#!/usr/bin/env bash
# Bakes the bundled game: the built game runs with --bake on the source
# tree's assets, so that assets/bin holds the level caches, the demo level's
# far-mesh atlas and the stages' preloaders before a player's first start.
#   bake-levels.sh <game> <source tree> <folder for the bake's own files>
# The bake keeps its log and profile in that folder, never in the player's.
# It needs a display: it runs on a virtual X server when xvfb-run is there.
set -euo pipefail
game=$1 source=$2 data=$3
rm -rf "$data"
mkdir -p "$data"
server=()
if command -v xvfb-run >/dev/null 2>&1; then
  server=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
if ! XDG_DATA_HOME="$data" "${server[@]}" "$game" --workdir="$source" --bake --dialog=false --audio=null \
    </dev/null >"$data/bake.out" 2>&1; then
  echo "Baking the levels failed (log: $data/pebblewick/logfile.txt):" >&2
  tail -n 20 "$data/bake.out" >&2
  exit 1
fi

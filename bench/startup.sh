#!/usr/bin/env bash
# Whole-process figure: from process start to an interactive main menu, headless.
# Usage: bench/startup.sh [BUSWAY_BINARY] [RUNS]
# Each run starts in "MainMenu" (the splash and its authored wait are left out; the sound
# manager and every clip it holds are made there, as the splash would have made them) in a
# fresh data folder, lets two frames pass so every component of the menu has started, checks
# the menu is there, and quits. Prints each wall time and the median, with the peak RSS.
# With BUSWAY_BENCH_WINDOW=1 the game opens its window instead (run the script under a display,
# e.g. xvfb-run -a -s "-screen 0 1280x720x24" bench/startup.sh): the GL context, the shaders and
# the menu's first drawn frames are then part of the time.
set -euo pipefail
. "$(dirname "$0")/common.sh"
bin=${1:-build/busway}
runs=${2:-9}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'wait 0.03\nexpect scene == MainMenu\nquit\n' > "$tmp/menu.scn"

mode=--headless
[ "${BUSWAY_BENCH_WINDOW:-0}" = 1 ] && mode=
walls=()
peaks=()
for i in $(seq "$runs"); do
    d=$(mktemp -d -p "$tmp")
    timed "$tmp/out" "$bin" $mode --data-dir "$d" --seed 1 --scene MainMenu --script "$tmp/menu.scn"
    if [ "$RC" -ne 0 ]; then
        echo "run $i failed:"
        cat "$tmp/out"
        exit 1
    fi
    echo "run $i: $WALL s, peak $PEAK_MB MB"
    walls+=("$WALL")
    peaks+=("$PEAK_MB")
done
echo "median: $(median "${walls[@]}") s to the menu, peak $(median "${peaks[@]}") MB (machine load: $(machine_load))"

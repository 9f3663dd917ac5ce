#!/usr/bin/env bash
# Whole-process figure: peak memory of the game in a window, driving scene by scene.
# Usage: bench/memory.sh [BUSWAY_BINARY] [RUNS] [QUALITY] [SCENE] [SECONDS]
# Run it under a display (xvfb-run -a -s "-screen 0 1280x720x24" bench/memory.sh ...). Each run
# starts SCENE (default "CarrerMode") at QUALITY (default high) in a fresh data folder and stops
# after SECONDS (default 20) simulated seconds. Prints each run's peak resident memory (VmHWM)
# and, from the steady state near the end, how much of it is mapped files (the program and its
# libraries, the GL driver's LLVM among them) and how much is the process's own (heap and
# anonymous maps: the game's data and the GL driver's buffers), then the medians.
set -euo pipefail
. "$(dirname "$0")/common.sh"
bin=${1:-build/busway}
runs=${2:-3}
quality=${3:-high}
scene=${4:-CarrerMode}
seconds=${5:-20}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
peaks=()
owns=()
for i in $(seq "$runs"); do
    d=$(mktemp -d -p "$tmp")
    "$bin" --data-dir "$d" --seed 1 --scene "$scene" --quality "$quality" --seconds "$seconds" > "$tmp/out" 2>&1 &
    pid=$!
    hwm=0 anon=0 file=0
    while kill -0 "$pid" 2> /dev/null; do
        if s=$(cat "/proc/$pid/status" 2> /dev/null); then
            h=$(awk '/^VmHWM:/ { print $2 }' <<< "$s")
            a=$(awk '/^RssAnon:/ { print $2 }' <<< "$s")
            f=$(awk '/^RssFile:/ { print $2 }' <<< "$s")
            [ -n "$h" ] && hwm=$h
            [ -n "$a" ] && anon=$a
            [ -n "$f" ] && file=$f
        fi
        sleep 0.2
    done
    wait "$pid" || true
    echo "run $i: peak $((hwm / 1024)) MB; at the end $((anon / 1024)) MB own, $((file / 1024)) MB mapped files"
    peaks+=("$((hwm / 1024))")
    owns+=("$((anon / 1024))")
done
echo "median: peak $(median "${peaks[@]}") MB, own $(median "${owns[@]}") MB ($scene at $quality, machine load: $(machine_load))"

#!/usr/bin/env bash
# Whole-process figure: how fast a career drive simulates headless, and its peak memory.
# Usage: bench/career_headless.sh [BUSWAY_BINARY] [SIMULATED_SECONDS] [RUNS]
# Each run is a fresh data folder and "CarrerMode" from its first frame: the bus is driven by
# seeded random pedal and steering holds while the traffic runs. With BUSWAY_BENCH_BOT=1 the
# autopilot plays a career job from the splash screen instead.
# Prints one line per run and the medians: simulated seconds per wall second, peak RSS.
set -euo pipefail
. "$(dirname "$0")/common.sh"
bin=${1:-build/busway}
secs=${2:-120}
runs=${3:-5}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The drive: gas most of the time, a swerve or a brake now and then; the same for every run.
RANDOM=7
{
    echo "wait 3"
    t=3
    while [ "$t" -lt "$secs" ]; do
        d=$((RANDOM % 4 + 1))
        case $((RANDOM % 6)) in
            0) echo "hold left $d" ;;
            1) echo "hold right $d" ;;
            2) echo "hold brake $d" ;;
            *) echo "hold gas $d" ;;
        esac
        t=$((t + d))  # a hold lasts its seconds
    done
    echo "quit"
} > "$tmp/drive.scn"

rates=()
peaks=()
for i in $(seq "$runs"); do
    d=$(mktemp -d -p "$tmp")
    if [ "${BUSWAY_BENCH_BOT:-0}" = 1 ]; then
        cmd=("$bin" --headless --data-dir "$d" --seed "$i" --autopilot career --seconds "$secs")
    else
        cmd=("$bin" --headless --data-dir "$d" --seed "$i" --scene CarrerMode --script "$tmp/drive.scn"
             --seconds "$((secs + 5))")
    fi
    timed "$tmp/out" "${cmd[@]}"
    if [ "$RC" -ne 0 ]; then
        echo "run $i: the run did not end cleanly: $(tail -n 2 "$tmp/out" | tr '\n' ' ')"
    fi
    rate=$(awk -v s="$secs" -v w="$WALL" 'BEGIN { printf "%.1f", s / w }')
    echo "run $i: $secs s simulated in $WALL s wall = ${rate}x real time, peak $PEAK_MB MB"
    rates+=("$rate")
    peaks+=("$PEAK_MB")
done
echo "median: $(median "${rates[@]}")x real time, peak $(median "${peaks[@]}") MB (machine load: $(machine_load))"

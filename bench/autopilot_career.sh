#!/usr/bin/env bash
# Whole-process figure: the autopilot plays a career job from the splash screen to the passed
# job, headless; simulated seconds per wall second.
# Usage: bench/autopilot_career.sh [RUNS] [BUSWAY_BINARY ...]
# Run i uses seed i and a fresh data folder. With several binaries (a build before a change and
# one after), their runs take turns, so both see the same load on a shared machine.
# Prints one line per run and each binary's median.
set -euo pipefail
. "$(dirname "$0")/common.sh"
runs=${1:-3}
shift || true
bins=("${@:-build/busway}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

declare -A rates
for i in $(seq "$runs"); do
    for b in "${bins[@]}"; do
        d=$(mktemp -d -p "$tmp")
        timed "$tmp/out" "$b" --headless --data-dir "$d" --seed "$i" --autopilot career --seconds 1200
        # "[  289.0] summary: passed; ..." : the simulated time at the end of the run.
        line=$(grep ' summary: ' "$tmp/out" | tail -n 1 || true)
        sim=$(sed -n 's/^\[ *\([0-9.]*\)\] summary: .*/\1/p' <<< "$line")
        outcome=$(sed -n 's/^.* summary: \([a-z ]*\);.*/\1/p' <<< "$line")
        if [ -z "$sim" ]; then
            echo "$b run $i: no summary (exit $RC): $(tail -n 2 "$tmp/out" | tr '\n' ' ')"
            continue
        fi
        rate=$(awk -v s="$sim" -v w="$WALL" 'BEGIN { printf "%.1f", s / w }')
        echo "$b run $i: ${outcome:-?} after $sim s simulated in $WALL s wall = ${rate}x real time, peak $PEAK_MB MB"
        rates[$b]="${rates[$b]:-} $rate"
    done
done
for b in "${bins[@]}"; do
    # shellcheck disable=SC2086
    echo "$b median: $(median ${rates[$b]:-0})x real time"
done
echo "machine load: $(machine_load)"

#!/usr/bin/env bash
# The bot over many runs: each MODE (e.g. courtesy:3, career:2) for each seed, headless from a
# fresh save (courtesy levels above 0 opened with `save unlock`). Prints one line a run (how it
# ended, the level time the game showed, simulated seconds, stops, and how often the bot had to
# edge past traffic) and a tally per mode.
# Usage: bench/bot_sweep.sh [BUSWAY_BINARY] "SEEDS" MODE...   e.g. bench/bot_sweep.sh build/busway "1 2 3" courtesy:0
# JOBS (default 6) runs go at once; SECONDS_BOUND (default 1500) bounds each run.
set -uo pipefail
bin=${1:-build/busway}
seeds=${2:-"1 2 3 4 5 6 7 8 9 10"}
shift 2 || true
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(courtesy:0)
jobs=${JOBS:-6}
bound=${SECONDS_BOUND:-1500}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

one() {
    local mode=$1 seed=$2 d
    d=$(mktemp -d -p "$tmp")
    case $mode in courtesy:[1-9]) "$bin" --data-dir "$d" save unlock "${mode#courtesy:}" >/dev/null ;; esac
    "$bin" --headless --data-dir "$d" --seed "$seed" --autopilot "$mode" --seconds "$bound" >"$d/bot.log" 2>&1
    local rc=$? how shown sim stops edges
    how=$(sed -n 's/.*summary: \([a-z ]*\);.*/\1/p' "$d/bot.log" | tail -n 1)
    shown=$(sed -n 's/.*level passed in \([0-9:]*\).*/\1/p' "$d/bot.log" | tail -n 1)
    sim=$(sed -n 's/.*summary:.* \([0-9]*\) s$/\1/p' "$d/bot.log" | tail -n 1)
    stops=$(sed -n 's/.*summary:.*stops \([0-9]*\),.*/\1/p' "$d/bot.log" | tail -n 1)
    edges=$(grep -c "edging past" "$d/bot.log")
    echo "$mode seed $seed: ${how:-?} (exit $rc) level time ${shown:--} sim ${sim:-?} s stops ${stops:-?} edging $edges"
}
export -f one
export bin tmp bound
for m in "${modes[@]}"; do for s in $seeds; do echo "$m $s"; done; done |
    xargs -P "$jobs" -L 1 bash -c 'one "$0" "$1"' | sort -t: -k1,1 -k2n | tee "$tmp/all"
for m in "${modes[@]}"; do
    n=$(grep -c "^$m seed" "$tmp/all"); p=$(grep "^$m seed" "$tmp/all" | grep -c ": passed")
    echo "$m: passed $p of $n"
done

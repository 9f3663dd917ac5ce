#!/usr/bin/env bash
# Soak: the autopilot plays level after level, headless, until four simulated hours have passed,
# all in one data folder (so the save, the analytics file and the log grow as a player's would).
# Reports the peak memory of the runs in the first and in the last simulated hour, how the runs
# ended, and what the data folder holds at the end.
# Usage: bench/soak.sh [BUSWAY_BINARY] [HOURS] [MODE ...]
#   MODE: career (default) or courtesy[:LEVEL]; several modes take turns.
set -euo pipefail
. "$(dirname "$0")/common.sh"
bin=${1:-build/busway}
hours=${2:-4}
shift $(( $# >= 2 ? 2 : $# ))
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(career)
total=$(awk -v h="$hours" 'BEGIN { print int(h * 3600) }')
bound=1800  # one level never takes longer than this
tmp=$(mktemp -d)
data="$tmp/data"
mkdir -p "$data"
trap 'rm -rf "$tmp"' EXIT

simulated=0
run=0
first_peak=0
last_peak=0
passed=0
failed=0
crashed=0
while [ "$simulated" -lt "$total" ]; do
    run=$((run + 1))
    mode=${modes[$(( (run - 1) % ${#modes[@]} ))]}
    left=$((total - simulated))
    secs=$(( left < bound ? left : bound ))
    timed "$tmp/out" "$bin" --headless --data-dir "$data" --seed "$run" --autopilot "$mode" --seconds "$secs"
    rc=$RC wall=$WALL mb=$PEAK_MB
    # The bot stamps each line with the simulated time: "[  120.0] summary: ...".
    t=$(grep -o '^\[ *[0-9.]*\]' "$tmp/out" | tail -n 1 | tr -d '[] ' || true)
    t=${t:-$secs}
    t=$(awk -v t="$t" 'BEGIN { printf "%d", (t < 1) ? 1 : t }')
    start=$simulated
    simulated=$((simulated + t))
    case $rc in
        0) passed=$((passed + 1)) ;;
        1) failed=$((failed + 1)) ;;
        *) crashed=$((crashed + 1)); echo "run $run ($mode) ended with code $rc:"; tail -n 5 "$tmp/out" ;;
    esac
    [ "$start" -lt 3600 ] && [ "$mb" -gt "$first_peak" ] && first_peak=$mb
    [ "$simulated" -gt $((total - 3600)) ] && [ "$mb" -gt "$last_peak" ] && last_peak=$mb
    echo "run $run ($mode): ${t} s simulated in ${wall} s, peak ${mb} MB, exit $rc; $(grep 'summary:' "$tmp/out" | tail -n 1 | sed 's/^.*summary: //')"
done
echo "soak: $run runs, $simulated s simulated; passed $passed, failed or gave up $failed, other exits $crashed"
echo "peak memory: first hour ${first_peak} MB, last hour ${last_peak} MB"
echo "data folder: $(du -sh "$data" | cut -f1) ($(ls "$data" | tr '\n' ' '))"
[ "$crashed" -eq 0 ]

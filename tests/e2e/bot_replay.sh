#!/usr/bin/env bash
# A seed replays a run: the bot's log (every event with its simulated time, the traffic's doings
# among what shapes it) is the same for two runs with one seed, and another seed gives another.
#   bot_replay.sh BUSWAY
set -uo pipefail
bin=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
run() {
    mkdir -p "$d/$2"
    "$bin" --headless --data-dir "$d/$2" --seed "$1" --autopilot courtesy:0 --seconds 120 >"$d/$2.log" 2>&1
    # The last lines say where the time bound fell; the events before are the replay.
    grep -v "gave up\|was waiting\|summary" "$d/$2.log" >"$d/$2.events"
}
run 1 a
run 1 b
run 2 c
if ! cmp -s "$d/a.events" "$d/b.events"; then
    echo "bot_replay: two runs with seed 1 differ"; diff "$d/a.events" "$d/b.events" | head -n 20; exit 1
fi
if cmp -s "$d/a.events" "$d/c.events"; then
    echo "bot_replay: seeds 1 and 2 gave the same run"; exit 1
fi
[ "$(wc -l <"$d/a.events")" -gt 10 ] || { cat "$d/a.log"; echo "bot_replay: the bot did little"; exit 1; }
echo "bot_replay: seed 1 twice alike ($(wc -l <"$d/a.events") events), seed 2 differs"

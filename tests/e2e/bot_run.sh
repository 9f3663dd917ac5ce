#!/usr/bin/env bash
# Lets the bot play one mode headless from a fresh save and checks that it passed the level:
# exit 0, the reward in UserCoins and the level's analytics events.
#   bot_run.sh BUSWAY MODE SECONDS EVENT...
# The run is seeded, so a bot that gave up waiting (stuck in traffic, a panel that never came)
# does so every time: that fails, with the bot's last lines.
set -uo pipefail
bin=$1; mode=$2; secs=$3; shift 3
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
"$bin" --headless --data-dir "$d" --seed 1 --autopilot "$mode" --seconds "$secs" >"$d/bot.log" 2>&1
rc=$?
if [ $rc -ne 0 ]; then
  tail -n 15 "$d/bot.log"
  if grep -q "gave up" "$d/bot.log"; then echo "bot_run: $mode did not finish in $secs s"; exit 1; fi
  echo "bot_run: $mode failed (exit $rc)"; exit 1
fi
grep -q "summary: passed" "$d/bot.log" || { tail -n 15 "$d/bot.log"; echo "bot_run: no pass in the log"; exit 1; }
coins=$("$bin" --data-dir "$d" save show | sed -n 's/^ *"UserCoins": *\([-0-9]*\).*/\1/p' | head -n 1)
reward=$(sed -n 's/.*level passed.*reward \([0-9]*\).*/\1/p' "$d/bot.log" | head -n 1)
start=$(sed -n 's/.*coins \([0-9]*\) start.*/\1/p' "$d/bot.log" | head -n 1)
if [ -z "$coins" ] || [ -z "$reward" ] || [ -z "$start" ]; then
  tail -n 15 "$d/bot.log"; echo "bot_run: coins not found"; exit 1
fi
# Fuel and fines may cost a little on the way; the reward must have been paid on top.
if [ "$coins" -lt $((start + reward - 400)) ] || [ "$reward" -le 0 ]; then
  tail -n 15 "$d/bot.log"; echo "bot_run: UserCoins $coins after a reward of $reward from $start"; exit 1
fi
for ev in "$@"; do
  grep -q "\"name\":\"$ev\"" "$d/analytics/events.jsonl" 2>/dev/null ||
    { echo "bot_run: no analytics event $ev"; cat "$d/analytics/events.jsonl" 2>/dev/null; exit 1; }
done
tail -n 3 "$d/bot.log"

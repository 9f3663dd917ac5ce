#!/usr/bin/env bash
# The browser build beside the desktop build, in the same minutes:
#   download sizes of build-web/ (as sent, and gzip -9 as a server would compress them),
#   time to an interactive main menu in headless Chromium,
#   frames a second in the career's chase view: the page on software WebGL (SwiftShader) and
#   the desktop build's career frame under xvfb on llvmpipe (scene_bench).
# Usage: bench/web.sh [MENU_RUNS] [FPS_SECONDS]   (needs tools/build-web and a desktop build/)
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/common.sh
runs=${1:-5}
seconds=${2:-10}
out=build-web
[ -f "$out/busway.html" ] || { echo "bench/web.sh: run tools/build-web first"; exit 1; }

echo "== downloads (bytes: as built / gzip -9)"
total=0
for f in busway.html shell.js busway.js busway.wasm busway.data manifest.webmanifest icon.svg; do
  raw=$(stat -c %s "$out/$f")
  gz=$(gzip -9 -c "$out/$f" | wc -c)
  total=$((total + gz))
  printf '%-22s %10d %10d\n' "$f" "$raw" "$gz"
done
printf '%-22s %10s %10d (%.1f MB)\n' "all, compressed" "" "$total" "$(echo "$total / 1048576" | bc -l)"

port_file=$(mktemp)
BUSWAY_SERVE_QUIET=1 tools/serve-web --port 0 >"$port_file" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$port_file"' EXIT
for _ in $(seq 50); do grep -q 127.0.0.1 "$port_file" && break; sleep 0.1; done
url=$(grep -o 'http://127.0.0.1:[0-9]*/busway.html' "$port_file" | head -1)

echo "== time to an interactive main menu (machine load: $(machine_load))"
node bench/web.js "$url" menu "$runs"
echo "== career chase view, page on SwiftShader (machine load: $(machine_load))"
node bench/web.js "$url" fps "$seconds"
if [ -x build/bench/scene_bench ]; then
  echo "== career chase view, desktop build on llvmpipe, 1280x720 (machine load: $(machine_load))"
  xvfb-run -a -s "-screen 0 1280x720x24" build/bench/scene_bench --benchmark_filter='Frame' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>&1 | grep -E 'median|Frame' | grep -v mean
fi
echo "(machine load at the end: $(machine_load))"

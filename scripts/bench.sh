#!/usr/bin/env bash
# Builds the benchmark preset, runs every figure of the performance goals once, side by side with
# its yardstick in the same run, and prints one table. Usage: bash scripts/bench.sh
# (VANTREL_BENCH_SKIP_BUILD=1 uses the build that is there).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${VANTREL_BENCH_SKIP_BUILD:-}" ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j"${VANTREL_BENCH_JOBS:-4}" >/dev/null
fi
bin=build/bench/bench
game=build/bench/src/vantrel
export SDL_VIDEODRIVER=dummy
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# counter NAME FILE [LINE-PATTERN]: the value of NAME=... on the last line matching the pattern.
counter() {
  grep -E "${3:-.}" "$2" | grep -o "$1=[0-9.e+-]*[a-z]*" | tail -1 | sed -E "s/^$1=//; s/k$/e3/; s/m$/e-3/; s/u$/e-6/" |
    awk '{ printf "%.3f", $1 }'
}

"$bin/physics2d_bench" --benchmark_filter=LayerOverBare >"$out/physics.txt" 2>&1
"$bin/render_bench" --benchmark_filter=OverBareBlit >"$out/render.txt" 2>&1
"$bin/process_bench" >"$out/process.txt" 2>&1

# The verifier over every level there is: wall and CPU of the whole run against the game time it
# replays (its closing line when it prints one, else the sum of the solutions' times).
TIMEFORMAT='%R %U %S'
{ time "$game" verify >"$out/verify.txt" 2>&1; } 2>"$out/verify_time.txt" || true
read -r vwall vuser vsys <"$out/verify_time.txt"
play=$(grep -oE '[0-9.]+ s of play' "$out/verify.txt" | grep -oE '^[0-9.]+' | tail -1 || true)
if [ -z "$play" ]; then
  play=$(grep -oE 'won in [0-9.]+ s' "$out/verify.txt" | grep -oE '[0-9.]+' | awk '{ s += $1 } END { printf "%.1f", s }')
fi
levels=$(grep -cE '^Level_[0-9]+:' "$out/verify.txt" || true)
vcpu=$(awk -v u="$vuser" -v s="$vsys" 'BEGIN { printf "%.2f", u + s }')
{ time "$game" verify --levels 1-10 >/dev/null 2>&1; } 2>"$out/verify10_time.txt" || true
read -r v10wall _ _ <"$out/verify10_time.txt"

line() { printf '%-44s %12s %12s %9s   %s\n' "$@"; }
# The verifier's ratio is a small number (goal 1/500): four decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.4f", a / b; else print "-" }'; }

line "figure" "ours" "yardstick" "ratio" "goal"
line "physics step, us (bare Box2D)" "$(counter layer_us "$out/physics.txt" median)" \
  "$(counter bare_us "$out/physics.txt" median)" "$(counter ratio "$out/physics.txt" median)" "ratio <= 1.3"
line "headless start to exit, ms (bare SDL start)" "$(counter ours_ms "$out/process.txt" HeadlessStart)" \
  "$(counter bare_ms "$out/process.txt" HeadlessStart)" "$(counter ratio "$out/process.txt" HeadlessStart)" \
  "ratio <= 3.5, <= 120 ms"
line "  the same in CPU time (steadier when busy)" "" "" "$(counter cpu_ratio "$out/process.txt" HeadlessStart)" ""
line "frame 720x1280 software, ms (bare SDL blit)" "$(counter ours_ms "$out/render.txt" median)" \
  "$(counter bare_ms "$out/render.txt" median)" "$(counter ratio "$out/render.txt" median)" "ratio <= 1.3"
line "level screenshot frame, ms" "$(counter shot_ms "$out/process.txt" LevelScreenshot)" "" "" "< 30 ms"
line "win frame (slowest of a won level), ms" "$(counter win_frame_ms "$out/process.txt" WinFrame)" "" "" \
  "p99 < 0.5 ms"
line "peak memory, headless level run, MB" "$(counter peak_mb "$out/process.txt" HeadlessStart)" "" "" "< 40 MB"
line "memory growth, all levels twice, MB" "$(counter growth_mb "$out/process.txt" AllLevels)" "" "" "< 2 MB"
line "verify $levels levels: CPU s (game s)" "$vcpu" "$play" "$(ratio "$vcpu" "$play")" "<= 0.002"
line "verify levels 1-10: wall s" "$v10wall" "" "" "< 0.5 s"

#!/usr/bin/env bash
# Writes pictures of the game's screens at two phone sizes, from headless runs of the built game:
#   bash scripts/screens_screenshots.sh OUT_DIR
# gives OUT_DIR/{menu,level_list,game_bar,win_popup,lose_popup}_{720x1280,1080x2340}.png.
# Builds nothing: it runs build/release/src/vantrel, or the executable named by $VANTREL. The
# popups are reached with the first level's own winning and losing drags (python3 reads them).
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: bash scripts/screens_screenshots.sh OUT_DIR" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
vantrel="${VANTREL:-$root/build/release/src/vantrel}"
if [ ! -x "$vantrel" ]; then
  echo "screens_screenshots: no game at $vantrel; build it (cmake --build --preset release --target vantrel) or set VANTREL" >&2
  exit 1
fi
command -v python3 >/dev/null || { echo "screens_screenshots: python3 is needed to read the level's drags" >&2; exit 1; }
mkdir -p "$1"
out="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Play scripts that end in a screenshot of FILE: the first level won or lost with its own drags
# (times from its load, which is the first frame of a fresh install), the popup waited for and
# given 1.5 s for its buttons to pop in.
popup_script() {  # KIND(win|lose) FILE > script.json
  python3 - "$root/content/levels/Level_1.json" "$1" "$2" <<'EOF'
import json, re, sys
level = json.loads(re.sub(r'^\s*//.*$', '', open(sys.argv[1]).read(), flags=re.M))
kind, shot = sys.argv[2], sys.argv[3]
drags = level["solution"] if kind == "win" else level["meta"]["losingAttempts"][0]
end = max(a["t"] + a.get("duration", 0.0) for a in drags)
popup = "Main/Canvas/WinPopup" if kind == "win" else "Main/Canvas/LosePopup"
actions = drags + [{"t": end + 0.1, "action": "wait", "path": popup, "timeout": 20},
                   {"t": end + 1.6, "action": "screenshot", "file": shot}]
print(json.dumps(actions))
EOF
}

run() {  # DATA_DIR SIZE ARGS...
  local data="$1" size="$2"
  shift 2
  if ! "$vantrel" --headless --data-dir "$data" --size "$size" "$@" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "screens_screenshots: the game failed (size $size, $*)" >&2
    exit 1
  fi
  if grep -q '^script: ' "$work/log"; then
    grep '^script: ' "$work/log" >&2
    echo "screens_screenshots: the script went wrong (size $size)" >&2
    exit 1
  fi
}

for size in 720x1280 1080x2340; do
  # A fresh install plays level 1 at once: the in-game bar with the level's hint.
  run "$work/fresh-$size" "$size" --seconds 1.5 --screenshot "1.2:$out/game_bar_$size.png"

  # Later starts show the menu (the first run above cleared the first-open flag); its logo has
  # settled on "idle" after 1.5 s. The list button opens the list at level 1, the current one.
  run "$work/fresh-$size" "$size" --seconds 2.2 --screenshot "2.0:$out/menu_$size.png"
  echo '[{"t": 0.5, "action": "click", "path": "Main/Menu/MenuCanvas/LevelList"}]' >"$work/list.json"
  rm -rf "$work/list-$size"
  run "$work/list-$size" "$size" --seconds 0.1
  run "$work/list-$size" "$size" --script "$work/list.json" --seconds 2.0 --screenshot "1.8:$out/level_list_$size.png"

  for kind in win lose; do
    popup_script "$kind" "$out/${kind}_popup_$size.png" >"$work/$kind.json"
    run "$work/$kind-$size" "$size" --script "$work/$kind.json"
  done
done

missing=0
for name in menu level_list game_bar win_popup lose_popup; do
  for size in 720x1280 1080x2340; do
    if [ ! -s "$out/${name}_$size.png" ]; then
      echo "screens_screenshots: $out/${name}_$size.png was not written" >&2
      missing=1
    fi
  done
done
[ "$missing" -eq 0 ] || exit 1
ls -1 "$out"/*.png

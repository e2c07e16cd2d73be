#!/usr/bin/env bash
# The real window, checked under Xvfb: the game starts in an X window (a fresh install plays
# level 1 at once), the level's own solution is dragged with synthetic mouse events (xdotool),
# the win popup is found in a captured picture of the window and in the state dump at exit,
# and a resized window keeps the 9:16 picture with bars. Every wait is on something the game
# shows (a log line, a window, a picture), with generous limits for a loaded machine.
# Skips (exit 77) only when Xvfb cannot start.
# Usage: xvfb_window_test.sh VANTREL_BINARY LEVEL_1_JSON
set -euo pipefail
game="$1"
level_file="$2"

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs xvfb, xdotool, imagemagick)"; exit 1; }
done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-xvfb-XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill -TERM "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# until SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds; false after SECONDS.
until_ok() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  while ! "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
fail() {
  echo "FAIL: $*"
  echo "--- game output ---"
  cat "$scratch/game.log" 2>/dev/null || true
  exit 1
}

# Xvfb on a display it picks itself (-displayfd writes the number), so parallel runs never clash.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
display_ready() { [ -s "$scratch/display" ] || { ! kill -0 "$xvfb_pid" 2>/dev/null && return 0; }; [ -s "$scratch/display" ]; }
until_ok 30 display_ready || true
if [ ! -s "$scratch/display" ]; then
  echo "SKIP: Xvfb could not start: $(tr '\n' ' ' < "$scratch/xvfb.log")"
  exit 77
fi
export DISPLAY=":$(tr -d '[:space:]' < "$scratch/display")"
echo "Xvfb on $DISPLAY"

# The level's own solution: the points of its drag, in world units. A point may name a linked
# point by its id ("#hookA"): its position is read from the object with that id.
position_of() {
  grep -E "\"id\": *\"$1\"" "$level_file" | head -n 1 |
    sed -E 's/.*"position": *\[ *([-0-9.]+) *, *([-0-9.]+) *\].*/\1 \2/'
}
points="$(grep '"solution"' "$level_file" | sed -E 's/.*"points": *\[(.*)\], *"duration".*/\1/' | tr -d '[] ' | tr ',' ' ')"
coords=()
for p in $points; do
  case "$p" in
    \"\#*\") id="${p//\"/}"; read -r -a xy <<< "$(position_of "${id#\#}")"
             [ "${#xy[@]}" -eq 2 ] || fail "no position for $id in $level_file"
             coords+=("${xy[0]}" "${xy[1]}") ;;
    *) coords+=("$p") ;;
  esac
done
[ "${#coords[@]}" -ge 4 ] || fail "no drag points in the solution of $level_file"

# A fresh install: the first start goes straight into level 1.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --data-dir "$scratch/data" --log --dump-state >"$scratch/game.log" 2>&1 &
game_pid=$!

window=""
find_window() { window="$(xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null | head -n 1)"; [ -n "$window" ]; }
until_ok 90 find_window || fail "no game window appeared"
logged() { grep -qx "$1" "$scratch/game.log"; }
until_ok 90 logged "Done SendEventLoadLevel 01" || fail "level 1 did not load"
sleep 1  # the level's first frames (its rope controller starts on its first frame)

eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $WIDTH x $HEIGHT at $X,$Y"
# The picture: 720 x 1280 logical pixels fitted into the window with bars; the camera shows
# 6.4 world units above and below the centre (100 logical pixels a unit).
to_screen() {
  awk -v wx="$1" -v wy="$2" -v X="$X" -v Y="$Y" -v W="$WIDTH" -v H="$HEIGHT" 'BEGIN {
    s = W / 720; if (H / 1280 < s) s = H / 1280;
    ox = X + (W - 720 * s) / 2; oy = Y + (H - 1280 * s) / 2;
    printf "%d %d", ox + (360 + 100 * wx) * s, oy + (640 - 100 * wy) * s }'
}

# The drag: press on the first point, move along the line in small steps, release on the last.
# shellcheck disable=SC2046
xdotool mousemove $(to_screen "${coords[0]}" "${coords[1]}")
sleep 0.3
xdotool mousedown 1
sleep 0.4
px="${coords[0]}"
py="${coords[1]}"
for ((i = 2; i + 1 < ${#coords[@]}; i += 2)); do
  qx="${coords[i]}"
  qy="${coords[i + 1]}"
  for step in $(seq 1 12); do
    # shellcheck disable=SC2046
    xdotool mousemove $(to_screen "$(awk -v a="$px" -v b="$qx" -v k="$step" 'BEGIN{print a + (b - a) * k / 12}')" \
                                   "$(awk -v a="$py" -v b="$qy" -v k="$step" 'BEGIN{print a + (b - a) * k / 12}')")
    sleep 0.05
  done
  px="$qx"
  py="$qy"
done
sleep 0.3
xdotool mouseup 1

until_ok 90 logged "Complete 01" || fail "level 1 was not won"
echo "level 1 won"

# The win popup in the window's picture: its mint ribbon across the top.
ribbon_shown() {
  import -window "$window" "$scratch/shot.png" 2>/dev/null || return 1
  local share
  share="$(convert "$scratch/shot.png" -crop "$((WIDTH * 4 / 9))x$((HEIGHT / 24))+$((WIDTH * 5 / 18))+$((HEIGHT * 5 / 48))" +repage \
           -fuzz 10% -fill white -opaque '#2EC4A0' -fill black +opaque white -colorspace gray -format '%[fx:mean]' info:)"
  awk -v s="$share" 'BEGIN { exit !(s > 0.25) }'
}
until_ok 60 ribbon_shown || fail "no win popup in the window's picture"
echo "win popup seen in the window"

# A landscape window: the picture keeps its 9:16 shape, centred between bars.
xdotool windowsize "$window" 900 700
shape_kept() {
  import -window "$window" "$scratch/wide.png" 2>/dev/null || return 1
  read -r w h tw th tx < <(convert "$scratch/wide.png" -format '%w %h ' info: ; \
                           convert "$scratch/wide.png" -fuzz 2% -trim -format '%w %h %X\n' info: | tr -d '+')
  [ "$w" -eq 900 ] && [ "$h" -eq 700 ] || return 1
  echo "picture ${tw}x${th} at x=${tx} in a ${w}x${h} window"
  awk -v w="$tw" -v h="$th" -v x="$tx" 'BEGIN { r = w / h; exit !(r > 0.54 && r < 0.585 && h >= 690 && x > 200) }'
}
until_ok 60 shape_kept || fail "the resized window does not show a 9:16 picture between bars"

# Closing the window ends the game, which prints its state.
kill -TERM "$game_pid"
exited() { ! kill -0 "$game_pid" 2>/dev/null; }
until_ok 60 exited || fail "the game did not close"
wait "$game_pid" || true
game_pid=""
state="$(tail -n 1 "$scratch/game.log")"
case "$state" in
  *'"winPopup":true'*'"isWin":true'* | *'"isWin":true'*'"winPopup":true'*) ;;
  *) fail "the state at exit has no won level with its popup: $state" ;;
esac
echo "PASS: level 1 won in a real window; the win popup shows; the resized picture keeps 9:16"

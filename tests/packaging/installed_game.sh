#!/usr/bin/env bash
# The installed game runs on its own: installed from a build tree into a fresh prefix (or, with
# --unpacked DIR, a tree unpacked from the .deb with dpkg -x), started from an unrelated working
# directory without --content, it finds share/vantrel beside its bin/ and wins level 1 with the
# level's own solution. With --hide SOURCE_DIR (as root, where mount namespaces are allowed) the
# checks run with that folder hidden under an empty one, so no source tree is there to fall
# back on.
# Usage: installed_game.sh (--build BUILD_DIR | --unpacked ROOT | --prefix PREFIX) [--hide SOURCE_DIR]
set -euo pipefail

mode="${1:-}"
where="${2:-}"
hide=""
if [ "${3:-}" = "--hide" ]; then hide="${4:-}"; fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-install-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

case "$mode" in
  --build)
    prefix="$scratch/prefix"
    cmake --install "$where" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; exit 1; }
    ;;
  --unpacked) prefix="$where/usr" ;;
  --prefix) prefix="$where" ;;
  *)
    echo "usage: $0 (--build BUILD_DIR | --unpacked ROOT | --prefix PREFIX) [--hide SOURCE_DIR]" >&2
    exit 2
    ;;
esac

if [ -n "$hide" ]; then
  if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    cp "$0" "$scratch/installed_game.sh"
    unshare -m bash -c 'mount -t tmpfs none "$1" && echo "source tree hidden: $1 is empty here" && bash "$2" --prefix "$3"' \
      _ "$hide" "$scratch/installed_game.sh" "$prefix"
    exit $?
  fi
  echo "note: the source tree stays visible (hiding it needs root and mount namespaces)"
fi

game="$prefix/bin/vantrel"
for f in "$game" "$prefix/share/vantrel/main_scene.json" "$prefix/share/vantrel/levels/Level_1.json" \
         "$prefix/share/applications/io.github.vantrel.Vantrel.desktop" \
         "$prefix/share/metainfo/io.github.vantrel.Vantrel.metainfo.xml" \
         "$prefix/share/icons/hicolor/scalable/apps/io.github.vantrel.Vantrel.svg" \
         "$prefix/share/icons/hicolor/256x256/apps/io.github.vantrel.Vantrel.png"; do
  [ -e "$f" ] || { echo "FAIL: not installed: $f"; exit 1; }
done

# Somewhere that is neither the source tree nor the prefix, with a home of its own.
mkdir -p "$scratch/elsewhere" "$scratch/home"
cd "$scratch/elsewhere"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

"$game" --version | tee "$scratch/version.txt"
grep -q '^vantrel [0-9]' "$scratch/version.txt" || { echo "FAIL: --version names no version"; exit 1; }

# It starts headless and says where its content came from.
state="$("$game" --headless --seconds 0.5 --dump-state --data-dir "$scratch/data1")"
case "$state" in
  *"\"content\":\"$prefix/share/vantrel\""*) echo "content from the prefix: $prefix/share/vantrel" ;;
  *) echo "FAIL: the game did not take its content from $prefix/share/vantrel: $state"; exit 1 ;;
esac

# Level 1 played to a win with its solution (the verifier replays it from a fresh install).
out="$("$game" verify --levels 1)" || { echo "FAIL: $out"; exit 1; }
echo "$out"
case "$out" in
  *"Level_1: solution won"*) echo "PASS: the installed game wins level 1" ;;
  *) echo "FAIL: level 1 was not won: $out"; exit 1 ;;
esac

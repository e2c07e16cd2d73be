#!/usr/bin/env bash
# Builds the Debian package of the game from the release build and checks it: the package is
# unpacked with dpkg -x into an empty folder and the game in it, started from elsewhere with the
# source tree hidden (as root), wins level 1 with the level's own solution. Prints the package's
# path.
# Usage: bash scripts/make_deb.sh [--no-check]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release -j"${JOBS:-$(nproc)}"
out="build/release/package"
mkdir -p "$out"
(cd build/release && cpack -G DEB -B "$PWD/package" >/dev/null)
deb="$(ls -t "$out"/vantrel_*.deb | head -n 1)"
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends
if [ "${1:-}" != "--no-check" ]; then
  root="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-deb-XXXXXX")"
  trap 'rm -rf "$root"' EXIT
  dpkg -x "$deb" "$root"
  # As root the source tree is hidden for the check: the game can only find the package's content.
  bash tests/packaging/installed_game.sh --unpacked "$root" --hide "$PWD"
fi

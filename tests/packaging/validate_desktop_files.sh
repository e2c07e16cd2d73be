#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass Debian's validators.
# Usage: validate_desktop_files.sh DESKTOP_FILE METAINFO_FILE
set -euo pipefail
desktop="$1"
metainfo="$2"
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (scripts/setup.sh installs desktop-file-utils and appstream)"
    exit 1
  fi
done
desktop-file-validate "$desktop"
echo "desktop entry valid: $desktop"
# --no-net: nothing is fetched; --explain: a failure says why.
appstreamcli validate --no-net --explain "$metainfo"
echo "metainfo valid: $metainfo"

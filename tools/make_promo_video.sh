#!/usr/bin/env bash
# Makes the short looping test video of the cross-promotion tests and screenshots from FFmpeg's
# own test pattern (no outside footage): 2 s, 180 x 320 portrait, 15 frames per second, FFmpeg's
# mpeg4 encoder in an MP4, no sound. Needs Debian's ffmpeg package.
set -euo pipefail
out="${1:-$(dirname "$0")/../tests/fixtures/video/promo_test.mp4}"
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "testsrc2=size=180x320:rate=15:duration=2" \
  -c:v mpeg4 -q:v 12 -pix_fmt yuv420p -an -movflags +faststart "$out"
echo "wrote $out"

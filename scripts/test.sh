#!/usr/bin/env bash
# Installs what the project needs, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (warnings as errors), runs each fuzz target briefly and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci
cmake --build --preset ci -j"$(nproc)"
# A few seconds of each fuzz target on its corpus (clang's libFuzzer; see fuzz/README.md).
bash fuzz/run.sh smoke
ctest --preset ci -j"$(nproc)"

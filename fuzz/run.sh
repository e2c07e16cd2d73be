#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs them on their corpora.
#   bash fuzz/run.sh smoke [SECONDS]          every target briefly (default 4 s each), as CI does
#   bash fuzz/run.sh run TARGET SECONDS [...]  one target for a while; extra arguments go to libFuzzer
#   bash fuzz/run.sh level SECONDS [...]       the whole-engine level target (builds the game with clang)
# New inputs go into build/fuzz/corpus/<target>; the seeds (our own content) are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$ROOT/build/fuzz
TARGETS=(template play_script store_open settings svg_probe window_size ad_inhouse remote_config push_line)

# Quiet when it works; the whole output when it does not.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "fuzz: failed: $*" >&2
    exit 1
  fi
  rm -f "$log"
}

build() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    quietly env CC=clang CXX=clang++ cmake -S fuzz -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  quietly cmake --build "$BUILD" -j"${FUZZ_JOBS:-$(nproc)}"
}

# The seed folders of a target (read only), after filling its work folder with single-file seeds.
seeds() {
  local target=$1 work=$BUILD/corpus/$1
  mkdir -p "$work"
  case $target in
    template)
      cp -n content/main_scene.json "$work/" 2>/dev/null || true
      echo "content/levels content/prefabs tests/fixtures/levels tests/fixtures/prefabs" ;;
    play_script) echo "fuzz/corpus/play_script" ;;
    store_open) echo "fuzz/corpus/store_open" ;;
    settings)
      cp -n content/settings.json "$work/" 2>/dev/null || true
      echo "fuzz/corpus/settings" ;;
    svg_probe) echo "content/sprites fuzz/corpus/svg_probe" ;;
    window_size) echo "fuzz/corpus/window_size" ;;
    ad_inhouse) echo "fuzz/corpus/ad_inhouse" ;;
    remote_config) echo "fuzz/corpus/remote_config" ;;
    push_line) echo "fuzz/corpus/push_line" ;;
  esac
}

run() {
  local target=$1 seconds=$2 dict=()
  shift 2
  case $target in
    template | play_script | settings | window_size | remote_config | push_line) dict=(-dict=fuzz/json.dict) ;;
    ad_inhouse) dict=(-dict=fuzz/ad_inhouse.dict) ;;
  esac
  # shellcheck disable=SC2046
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$BUILD/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD/crash-$target-" "${dict[@]}" "$@" "$BUILD/corpus/$target" $(seeds "$target")
}

# The game built with clang and the level target (build/fuzz-engine), then run.
level() {
  local seconds=$1 engine=$ROOT/build/fuzz-engine
  shift
  if [ ! -f "$engine/build.ninja" ]; then
    quietly env CC=clang CXX=clang++ cmake -S . -B "$engine" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_SANITIZE=ON \
      -DVANTREL_BUILD_TESTS=OFF -DVANTREL_FUZZ_ENGINE=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
  fi
  quietly cmake --build "$engine" -j"${FUZZ_JOBS:-$(nproc)}" --target fuzz_level
  mkdir -p "$engine/corpus"
  cp -n content/main_scene.json "$engine/corpus/" 2>/dev/null || true
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$engine/fuzz/engine/fuzz_level" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$engine/crash-level-" -dict=fuzz/json.dict "$@" "$engine/corpus" content/levels content/prefabs
}

mode=${1:-smoke}
if [ "$mode" = level ]; then
  level "${@:2}"
  exit
fi
build
case $mode in
  smoke)
    seconds=${2:-4}
    for t in "${TARGETS[@]}"; do
      if ! run "$t" "$seconds" >"$BUILD/smoke-$t.log" 2>&1; then
        cat "$BUILD/smoke-$t.log"
        echo "fuzz: $t found a problem (log above; the input is in $BUILD/crash-$t-*)"
        exit 1
      fi
      echo "fuzz: $t ran ${seconds} s, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$BUILD/smoke-$t.log" | grep -o '[0-9]*$') inputs, no finding"
    done ;;
  run)
    run "$2" "$3" "${@:4}" ;;
  *)
    echo "usage: bash fuzz/run.sh smoke [SECONDS] | run TARGET SECONDS [flags] | level SECONDS [flags]" >&2
    exit 2 ;;
esac

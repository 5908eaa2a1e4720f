#!/bin/sh
# Builds the fuzz targets with clang and runs each for a few seconds from its
# seed corpus. Run longer by hand: fuzz/smoke.sh 600
set -eu
seconds=${1:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
if ! cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)" >"$out/build.log" 2>&1; then
  grep -E "error|undefined" "$out/build.log" | head -20
  echo "fuzz: the fuzz targets do not build (see $out/build.log)"
  exit 1
fi
for target in scene_file scenario_parser; do
  case $target in
    scene_file) corpus=scene ;;
    scenario_parser) corpus=scenario ;;
  esac
  work=$(mktemp -d)
  cp "$root/fuzz/corpus/$corpus"/* "$work"/ 2>/dev/null || true
  echo "fuzz: $target for ${seconds}s"
  "$out/${target}_fuzz" "$work" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 2>&1 |
    grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units|==.*ERROR|SUMMARY)" || true
  status=0
  "$out/${target}_fuzz" "$work" -runs=0 >/dev/null 2>&1 || status=$?
  rm -rf "$work"
  [ "$status" -eq 0 ] || { echo "fuzz: $target failed"; exit 1; }
done

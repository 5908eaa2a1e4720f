#!/bin/sh
# Builds the fuzz targets with clang, replays the inputs that once crashed
# (fuzz/regress/<corpus>/), then fuzzes every target at once for a few
# seconds from its seed corpus (fuzz/corpus/<corpus>/). Prints one line per
# target: runs, seconds, crashes. Run longer by hand: fuzz/smoke.sh 600
set -eu
seconds=${1:-8}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
cmake -S "$root/fuzz" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
if ! cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)" >"$out/build.log" 2>&1; then
  grep -E "error|undefined" "$out/build.log" | head -20
  echo "fuzz: the fuzz targets do not build (see $out/build.log)"
  exit 1
fi

# target:corpus
targets="scene_file:scene scenario_parser:scenario settings:settings level_file:level truck_file:truck
  version_text:version geolocation:geolocation cloud_list:cloud form_encode:form"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

failed=0
for pair in $targets; do
  target=${pair%%:*} corpus=${pair##*:}
  regress="$root/fuzz/regress/$corpus"
  [ -d "$regress" ] || continue
  # Given files instead of a folder, libFuzzer runs each once.
  if ! "$out/${target}_fuzz" "$regress"/* >"$work/$target.regress.log" 2>&1; then
    grep -E "^(==.*ERROR|SUMMARY|Running: )" "$work/$target.regress.log" | tail -5
    echo "fuzz: $target fails on a regression input in fuzz/regress/$corpus"
    failed=1
  fi
done

for pair in $targets; do
  target=${pair%%:*} corpus=${pair##*:}
  mkdir -p "$work/$target"
  cp "$root/fuzz/corpus/$corpus"/* "$work/$target"/ 2>/dev/null || true
  (
    start=$(date +%s)
    status=0
    "$out/${target}_fuzz" "$work/$target" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$target-" >"$work/$target.log" 2>&1 || status=$?
    echo "$status $(($(date +%s) - start))" >"$work/$target.status"
  ) &
done
wait

for pair in $targets; do
  target=${pair%%:*}
  read -r status elapsed <"$work/$target.status"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log" | tail -1)
  crashes=0
  if [ "$status" -ne 0 ]; then
    crashes=1  # libFuzzer stops at the first one
    grep -E "^(==.*ERROR|SUMMARY)" "$work/$target.log" | head -5
    for input in "$work/$target"-*; do
      [ -f "$input" ] && echo "fuzz: $target input that failed, as hex:" && od -An -tx1 "$input" | head -8
    done
    failed=1
  fi
  echo "fuzz: $target: ${runs:-0} runs in ${elapsed} s, $crashes crashes"
done
exit $failed

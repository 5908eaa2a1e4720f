#!/bin/sh
# Runs the benchmarks of a build dir and prints a short report.
#   benchmarks/report.sh BUILD_DIR [SOAK_CYCLES]
set -eu
dir=$1
cycles=${2:-1000}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "== offroad benchmark report ($(date -u +%Y-%m-%d), $(nproc) cores)"
for b in scene_bench prefs_bench; do
  "$dir/benchmarks/$b" --benchmark_min_time=0.2 2>/dev/null | grep -E '^(BM_|Benchmark)' || {
    echo "$b failed"
    exit 1
  }
done
echo "== store kill soak ($cycles cycles)"
"$dir/benchmarks/store_soak" "$cycles" "$tmp/soak"

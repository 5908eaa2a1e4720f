#!/bin/sh
# Runs the benchmarks of a build dir and prints a short report.
#   benchmarks/report.sh BUILD_DIR [SOAK_CYCLES]
set -eu
dir=$1
cycles=${2:-1000}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-2}

echo "== offroad benchmark report ($(date -u +%Y-%m-%d), $(nproc) cores)"
# The cold starts come first, before the other benchmarks have kept the cores busy for minutes:
# a player starts the game on a device that was idle.
echo "-- startup_bench (a new process to the end of the first frame)"
"$dir/benchmarks/startup_bench" || {
  echo "startup_bench failed"
  exit 1
}
if command -v xvfb-run >/dev/null 2>&1; then
  SDL_VIDEODRIVER=x11 MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330 \
    xvfb-run -a -s '-screen 0 1280x720x24' "$dir/benchmarks/startup_bench" --windowed || echo "startup_bench --windowed failed"
fi
for b in scene_bench prefs_bench physics_bench level_bench challenge_frame_bench ground_bench haul_bench; do
  echo "-- $b"
  "$dir/benchmarks/$b" --benchmark_min_time=0.2 --benchmark_color=false 2>/dev/null | tee "$tmp/$b" | grep -vE '^(-+|Run on|CPU Caches|  L[0-9]|Load Average|\*\*\*)' || {
    echo "$b failed"
    exit 1
  }
done
# Many trucks on level 1: a frame's CPU time counts only when every truck still stands on the ground.
awk '/^BM_LevelFrame\/Trucks(16|32) / {
       n = substr($1, length($1) - 1) + 0; goal = (n == 16 ? 300 : 600); us = $4; if ($5 == "ms") us *= 1000
       ground = 0; for (i = 6; i <= NF; i++) if ($i ~ /^on_ground=/) { sub(/^on_ground=/, "", $i); ground = $i + 0 }
       printf "%d trucks on the ground, upright: %d of %d standing 300 frames into each drive and at the end, frame %.0f us CPU (goal <= %d us) %s\n", n, ground, n, us, goal,
         (us <= goal && ground == n ? "met" : "NOT MET")
     }' "$tmp/level_bench"
echo "-- level_props_bench (level load time against the prop count, spread or stacked at one spot; us_per_prop stays flat when linear; a frame beside 1,600 props)"
"$dir/benchmarks/level_props_bench" --benchmark_color=false 2>/dev/null | tee "$tmp/props" | grep -E '^BM_' || {
  echo "level_props_bench failed"
  exit 1
}
awk '/^BM_LoadLevelWithProps\/props:10000\/stacked:1/ { ms = $4 }
     /^BM_LevelFrameWithProps\/1600 / { us = $4 }
     END {
       if (ms != "") printf "10,000 props stacked at one spot, load: %s ms CPU (goal <= 1000 ms) %s\n", ms, (ms + 0 <= 1000 ? "met" : "NOT MET")
       if (us != "") printf "level frame, 1,600 static props: %s us CPU (goal <= 60 us) %s\n", us, (us + 0 <= 60 ? "met" : "NOT MET")
     }' "$tmp/props"
echo "-- frame_allocations (heap allocations per frame of every level under the autopilot, main loop's thread)"
"$dir/benchmarks/frame_allocations" | tail -1 || {
  echo "frame_allocations failed"
  exit 1
}
echo "-- garage_bench (garage and training loads warm, a level frame with a tuned truck)"
"$dir/benchmarks/garage_bench" --benchmark_min_time=0.2 --benchmark_color=false 2>/dev/null | grep -E '^BM_' || {
  echo "garage_bench failed"
  exit 1
}
echo "-- startup_bench, garage scenes (a new process to the end of the first frame)"
"$dir/benchmarks/startup_bench" Garage "New Tuning" || {
  echo "startup_bench (garage scenes) failed"
  exit 1
}
echo "-- services_startup_bench (cold start with the services against a loopback server, an unreachable one, none)"
"$dir/benchmarks/services_startup_bench" || {
  echo "services_startup_bench failed"
  exit 1
}
echo "-- level_draws (whole autopilot drives of every level and numbered scene, each frame counted headless with the HUD; worst frame against 100 calls)"
"$dir/benchmarks/level_draws" || {
  echo "level_draws failed"
  exit 1
}
echo "-- controls_bench (touch handling and HUD per frame, three fingers; quality tiers on the heaviest level)"
"$dir/benchmarks/controls_bench" --benchmark_min_time=0.2 --benchmark_color=false 2>/dev/null | grep -vE '^(-+|Run on|CPU Caches|  L[0-9]|Load Average|\*\*\*)' || {
  echo "controls_bench failed"
  exit 1
}
echo "-- render_bench (headless draw lists; frame rate under Xvfb when available)"
if command -v xvfb-run >/dev/null 2>&1; then
  SDL_VIDEODRIVER=x11 MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330 \
    xvfb-run -a -s '-screen 0 1280x720x24' "$dir/benchmarks/render_bench" --benchmark_min_time=0.2 --benchmark_color=false 2>/dev/null |
    grep -vE '^(-+|Run on|CPU Caches|  L[0-9]|Load Average|\*\*\*)'
else
  "$dir/benchmarks/render_bench" --benchmark_min_time=0.2 --benchmark_color=false 2>/dev/null | grep -vE '^(-+|Run on|CPU Caches|  L[0-9])'
fi
echo "-- frame_rate_bench (level 1 under the autopilot, headless on one core, game time stepped 1/30, 1/60, 1/120 s)"
"$dir/benchmarks/frame_rate_bench" || {
  echo "frame_rate_bench failed"
  exit 1
}
echo "-- context_loss_bench (GPU resources reloaded after a lost GL context, heaviest level, under Xvfb)"
if command -v xvfb-run >/dev/null 2>&1; then
  SDL_VIDEODRIVER=x11 MESA_GL_VERSION_OVERRIDE=3.3 MESA_GLSL_VERSION_OVERRIDE=330 \
    xvfb-run -a -s '-screen 0 1280x720x24' "$dir/benchmarks/context_loss_bench" || echo "context_loss_bench failed"
else
  echo "context_loss_bench: no xvfb-run, no figure"
fi
echo "-- store kill soak ($cycles cycles)"
"$dir/benchmarks/store_soak" "$cycles" "$tmp/soak"

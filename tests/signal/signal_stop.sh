#!/bin/sh
# A --fresh scenario run in a long wait gets SIGNAL (COUNT times, back to back):
# it must end within seconds with 128 + the signal's number, and leave no
# temporary folder behind. A folder left by a run that died outright (its
# process is gone) is cleaned up as the run starts; one of a live process stays.
#
# usage: signal_stop.sh OFFROAD SCRIPT SIGNAL COUNT WANT_EXIT
set -u
offroad=$1 script=$2 sig=$3 count=$4 want=$5

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dead=$(sh -c 'echo $$')
mkdir "$tmp/offroad-fresh-$dead-stale" && : > "$tmp/offroad-fresh-$dead-stale/prefs.sqlite"
mkdir "$tmp/offroad-fresh-$$-live"

TMPDIR=$tmp SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
    ${OFFROAD_EMULATOR:-} "$offroad" --headless --fresh --scenario "$script" >"$tmp/out.txt" 2>&1 &
pid=$!

# Into the run: its own store folder exists (at most 30 s), then a moment more.
i=0
while [ $i -lt 300 ] && ! ls -d "$tmp"/offroad-fresh-"$pid"-* >/dev/null 2>&1; do
    sleep 0.1
    i=$((i + 1))
done
sleep 0.5
n=0
while [ $n -lt "$count" ]; do
    kill -"$sig" "$pid"
    n=$((n + 1))
done

i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running 10 s after SIG$sig"
    kill -9 "$pid"
    exit 1
fi
wait "$pid"
got=$?
cat "$tmp/out.txt"

fail() {
    echo "FAIL: $*"
    exit 1
}
[ "$got" = "$want" ] || fail "exit code $got, expected $want"
if [ "$count" = 1 ]; then
    grep -q "stopped: the run was asked to end" "$tmp/out.txt" || fail "no 'stopped' line"
fi
left=$(ls -d "$tmp"/offroad-fresh-* 2>/dev/null | grep -v -- "-$$-live")
[ -z "$left" ] || fail "left behind: $left"
[ -d "$tmp/offroad-fresh-$$-live" ] || fail "the folder of a live process was removed"
echo "ok: SIG$sig x$count -> exit $got, no folder left"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's share of the processor: each program given is opened in a window of its own
# on a virtual display (Xvfb, software rendering, one rasterizer thread), first on the menu,
# then in the last round with the fire key held, and the processor time it used in each is
# printed as a percentage of one core. The programs take turns, run after run, so that
# whatever else the machine does weighs on them all alike.
#
#   scripts/window_cpu.sh [-n RUNS] [-s SECONDS] PROGRAM...
#
#   -n RUNS      turns of every program (default 3)
#   -s SECONDS   length of each measurement (default 10; a round lasts 90 s)
#
# PROGRAM is a caza binary (e.g. build/caza), any extra options after a comma:
# "build/caza,--scale,2". Needs Xvfb and xdotool. The sound goes to SDL's disk driver,
# written to /dev/null, so the program still renders it.
set -euo pipefail
runs=3
seconds=10
while getopts n:s: opt; do
  case $opt in
    n) runs=$OPTARG ;;
    s) seconds=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -eq 0 ]; then
  sed -n '2,/^set -e/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'
  exit 2
fi
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || {
    echo "window_cpu.sh: needs $tool" >&2
    exit 2
  }
done

work=$(mktemp -d)
xvfb=
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

hz=$(getconf CLK_TCK)
# utime + stime of every thread of a process, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# The share of one core the program uses over the next `seconds`.
measure() {
  local t0 t1
  t0=$(ticks "$app")
  sleep "$seconds"
  t1=$(ticks "$app")
  awk -v t=$((t1 - t0)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

# A virtual display of our own, its number from the server itself; a server that fails to
# tell it is started again.
startDisplay() {
  for _ in 1 2 3; do
    # The server's auto-repeat is pushed out of the way: the held key is one press.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -ardelay 60000 -arinterval 60000 \
      3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
      [ -s "$work/display" ] && break
      sleep 0.05
    done
    if [ -s "$work/display" ]; then
      export DISPLAY=":$(tr -d '\n' <"$work/display")"
      return
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null || true
  done
  echo "window_cpu.sh: Xvfb did not start (see its log: $(cat "$work/xvfb.log"))" >&2
  exit 1
}

# One turn of one program: prints "menu% round%".
turn() {
  local spec=$1 program args window
  IFS=, read -r -a args <<<"$spec"
  program=${args[0]}
  args=("${args[@]:1}")
  startDisplay
  LP_NUM_THREADS=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    "$program" --round 5 "${args[@]}" >"$work/out.log" 2>&1 &
  app=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" | head -1)
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 2
  local menu round
  menu=$(measure)
  xdotool key --delay 100 1
  sleep 2
  xdotool keydown space
  sleep 1
  round=$(measure)
  xdotool keyup space
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  xvfb=
  echo "$menu $round"
}

printf '%-40s %8s %8s\n' program menu% round%
for ((run = 1; run <= runs; run++)); do
  for spec in "$@"; do
    turn "$spec" >"$work/result"
    read -r menu round <"$work/result"
    printf '%-40s %8s %8s\n' "$spec" "$menu" "$round"
  done
done

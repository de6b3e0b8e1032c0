#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's share of the processor: each program given is opened in a window of its own
# on a virtual display (tests/window/drive.sh: Xvfb, software rendering with one rasterizer
# thread), first on the menu, then in the last round with the fire key held, and the
# processor time it used in each is printed as a percentage of one core. The programs take
# turns, run after run, so that whatever else the machine does weighs on them all alike.
#
#   scripts/window_cpu.sh [-n RUNS] [-s SECONDS] [-S WxH] [-a DRIVER] PROGRAM...
#
#   -n RUNS      turns of every program (default 3)
#   -s SECONDS   length of each measurement (default 10; a round lasts 90 s)
#   -S WxH       a virtual screen of that size, with a window manager (for --fullscreen)
#   -a DRIVER    SDL's sound driver (default disk; pulseaudio sends it to the sound server
#                that PULSE_SERVER names, as on a desktop)
#
# PROGRAM is a caza binary (e.g. build/caza), any extra options after commas:
# "build/caza,--scale,2". The sound goes to SDL's disk driver unless -a says otherwise, so it
# is still rendered.
set -euo pipefail
drive=$(cd "$(dirname "$0")/.." && pwd)/tests/window/drive.sh
runs=3
seconds=10
screen=()
audio=disk
while getopts n:s:S:a: opt; do
  case $opt in
    n) runs=$OPTARG ;;
    s) seconds=$OPTARG ;;
    S) screen=(--screen "$OPTARG" --wm) ;;
    a) audio=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -eq 0 ]; then
  sed -n '2,/^set -e/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'
  exit 2
fi

session=$(mktemp -d)
# A program that fails to open its window says why before its session goes.
finish() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -s "$session/stderr.txt" ]; then
    sed 's/^/program: /' "$session/stderr.txt" >&2
  fi
  "$drive" stop "$session" >/dev/null 2>&1
  rm -rf "$session"
  return "$status"
}
trap finish EXIT

hz=$(getconf CLK_TCK)
# utime + stime of every thread of the program, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$(cat "$session/program.pid")/stat"; }
# The share of one core the program uses over the next `seconds`.
measure() {
  local t0 t1
  t0=$(ticks)
  sleep "$seconds"
  t1=$(ticks)
  awk -v t=$((t1 - t0)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

# One turn of one program: prints "menu% round%".
turn() {
  local args
  IFS=, read -r -a args <<<"$1"
  DRIVE_AUDIO_DRIVER=$audio LP_NUM_THREADS=1 "$drive" start "$session" "${screen[@]}" -- "${args[0]}" --round 5 "${args[@]:1}" >/dev/null
  sleep 2
  local menu round
  menu=$(measure)
  "$drive" key "$session" 1
  sleep 2
  "$drive" down "$session" space
  sleep 1
  round=$(measure)
  "$drive" up "$session" space
  "$drive" stop "$session" >/dev/null
  echo "$menu $round"
}

printf '%-30s %8s %8s\n' program menu% round%
for ((run = 1; run <= runs; run++)); do
  for program in "$@"; do
    turn "$program" >"$session/result"
    read -r menu round <"$session/result"
    printf '%-30s %8s %8s\n' "$program" "$menu" "$round"
  done
done

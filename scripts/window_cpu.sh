#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's share of the processor: each program given is opened in a window of its own
# on a virtual display (tests/window/drive.sh: Xvfb, software rendering with one rasterizer
# thread), first on the menu, then in the last round with the fire key held, and the
# processor time it and the X server used in each is printed as a percentage of one core.
# The X server repeats a held key as a desktop's does. The programs take turns, run after
# run, so that whatever else the machine does weighs on them all alike.
#
#   scripts/window_cpu.sh [-n RUNS] [-s SECONDS] [-S WxH] [-a DRIVER] [-R] PROGRAM...
#
#   -n RUNS      turns of every program (default 3)
#   -s SECONDS   length of each measurement (default 10; a round lasts 90 s)
#   -S WxH       a virtual screen of that size, with a window manager (for --fullscreen)
#   -a DRIVER    SDL's sound driver (default disk; pulseaudio sends it to the sound server
#                that PULSE_SERVER names, as on a desktop)
#   -R           the X server without its key repeat: a held key is one press
#
# PROGRAM is a caza binary (e.g. build/caza), any extra options after commas:
# "build/caza,--scale,2". The sound goes to SDL's disk driver unless -a says otherwise, so it
# is still rendered.
set -euo pipefail
# shellcheck source=scripts/window_session.bash
source "$(dirname "$0")/window_session.bash"
runs=3
seconds=10
screen=()
audio=disk
repeat=1
while getopts n:s:S:a:R opt; do
  case $opt in
    n) runs=$OPTARG ;;
    s) seconds=$OPTARG ;;
    S) screen=(--screen "$OPTARG" --wm) ;;
    a) audio=$OPTARG ;;
    R) repeat=0 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || usage

start_session

hz=$(getconf CLK_TCK)
# utime + stime of every thread of the process in the session's PIDFILE, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$(cat "$session/$1")/stat"; }
# The shares of one core the program and the X server use over the next `seconds`.
measure() {
  local p0 p1 x0 x1
  p0=$(ticks program.pid) x0=$(ticks server.pid)
  sleep "$seconds"
  p1=$(ticks program.pid) x1=$(ticks server.pid)
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%.1f %.1f", 100 * p / hz / s, 100 * x / hz / s }'
}

# One turn of one program: prints "menu% X% round% X%".
turn() {
  local args
  IFS=, read -r -a args <<<"$1"
  DRIVE_REPEAT=$repeat DRIVE_AUDIO_DRIVER=$audio LP_NUM_THREADS=1 \
    "$drive" start "$session" "${screen[@]}" -- "${args[0]}" --round 5 "${args[@]:1}" >/dev/null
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

printf '%-30s %8s %8s %8s %8s\n' program menu% X% round% X%
for ((run = 1; run <= runs; run++)); do
  for program in "$@"; do
    turn "$program" >"$session/result"
    read -r menu menu_x round round_x <"$session/result"
    printf '%-30s %8s %8s %8s %8s\n' "$program" "$menu" "$menu_x" "$round" "$round_x"
  done
done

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
#   -a DRIVER    SDL's sound driver (default disk; pulseaudio sends it, as on a desktop, to
#                a PulseAudio server of the measure's own, with a null sink, whose share is
#                printed too)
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
# The sound server, where there is one, goes with the session.
sound=$session/sound
finish() {
  local status=$?
  [ -s "$sound/server.pid" ] && kill "$(cat "$sound/server.pid")" 2>/dev/null
  (exit "$status")
  end_session
}
trap finish EXIT

# The processes measured, by their pid files: the program and the X server, and the sound
# server where there is one.
measured=("$session/program.pid" "$session/server.pid")
columns=(menu% X%)
if [ "$audio" = pulseaudio ]; then
  command -v pulseaudio >/dev/null || { echo "-a pulseaudio needs PulseAudio installed" >&2; exit 1; }
  mkdir -m 700 "$sound"
  XDG_RUNTIME_DIR=$sound HOME=$sound pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --disallow-exit --load="module-null-sink sink_name=speakers" \
    --load="module-native-protocol-unix socket=$sound/native" </dev/null >"$sound/log" 2>&1 &
  echo $! >"$sound/server.pid"
  for _ in $(seq 200); do [ -S "$sound/native" ] && break; sleep 0.05; done
  [ -S "$sound/native" ] || { cat "$sound/log" >&2; exit 1; }
  export PULSE_SERVER=unix:$sound/native
  measured+=("$sound/server.pid")
  columns+=(sound%)
fi

hz=$(getconf CLK_TCK)
# utime + stime of every thread of the process in PIDFILE, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$(cat "$1")/stat"; }
# The share of one core each measured process uses over the next `seconds`.
measure() {
  local before=() after=() file i
  for file in "${measured[@]}"; do before+=("$(ticks "$file")"); done
  sleep "$seconds"
  for file in "${measured[@]}"; do after+=("$(ticks "$file")"); done
  for i in "${!measured[@]}"; do
    awk -v t=$((after[i] - before[i])) -v hz="$hz" -v s="$seconds" \
      'BEGIN { printf "%.1f ", 100 * t / hz / s }'
  done
}

# One turn of one program: prints the menu's shares, then the round's.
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

round_columns=("${columns[@]}")
round_columns[0]=round%
printf '%-30s' program
printf ' %8s' "${columns[@]}" "${round_columns[@]}"
echo
for ((run = 1; run <= runs; run++)); do
  for program in "$@"; do
    turn "$program" >"$session/result"
    read -r -a shares <"$session/result"
    printf '%-30s' "$program"
    printf ' %8s' "${shares[@]}"
    echo
  done
done

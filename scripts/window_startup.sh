#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's start-up: each program given is started in a window of its own on a virtual
# display (tests/window/drive.sh: Xvfb, software rendering), once on a bare X server and
# once under a window manager (openbox), and the time from its launch to its first picture
# (the return of its first SDL_RenderPresent, seen through a small library preloaded for
# it) is printed, with its resident memory a second later, on the menu (VmRSS, and its
# peak VmHWM, from /proc). The programs take turns, run after run, so that whatever else
# the machine does weighs on them all alike.
#
#   scripts/window_startup.sh [-n RUNS] PROGRAM...
#
#   -n RUNS      turns of every program (default 5)
#
# PROGRAM is a caza binary (e.g. build/caza), any extra options after commas:
# "build/caza,--scale,2". Needs a C compiler for the preloaded library, Xvfb, xdotool and
# openbox.
set -euo pipefail
# shellcheck source=scripts/window_session.bash
source "$(dirname "$0")/window_session.bash"
runs=5
while getopts n: opt; do
  case $opt in
    n) runs=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || usage

start_session

# The first picture's moment, in milliseconds after STARTUP_T0 (microseconds of the epoch),
# written to STARTUP_OUT.
cat >"$session/first_picture.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/time.h>

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  static int shown;
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  if (shown++) return;
  struct timeval now;
  gettimeofday(&now, NULL);
  const char* t0 = getenv("STARTUP_T0");
  FILE* out = fopen(getenv("STARTUP_OUT"), "w");
  if (!t0 || !out) return;
  const double us = now.tv_sec * 1e6 + now.tv_usec - strtod(t0, NULL);
  fprintf(out, "%.0f\n", us / 1000);
  fclose(out);
}
EOF
cc -shared -fPIC -O2 -o "$session/first_picture.so" "$session/first_picture.c" -ldl

# kB of a /proc/PID/status line, in MB.
megabytes() { awk -v key="$1:" '$1 == key {printf "%.1f", $2 / 1024}' "$2"; }

# One turn of one program, with or without a window manager: prints "ms VmRSS VmHWM".
turn() {
  local args wm=()
  IFS=, read -r -a args <<<"$1"
  [ "$2" = yes ] && wm=(--wm)
  "$drive" display "$session" "${wm[@]}"
  rm -f "$session/first_picture.txt"
  # The clock starts as the shell that starts the program gives way to it.
  # shellcheck disable=SC2016 # the inner shell expands them
  STARTUP_OUT="$session/first_picture.txt" STARTUP_LIB="$session/first_picture.so" \
    "$drive" launch "$session" bash -c \
    'LD_PRELOAD=$STARTUP_LIB STARTUP_T0=${EPOCHREALTIME/[.,]/} exec "$0" "$@"' "${args[@]}" >/dev/null
  for _ in $(seq 100); do [ -s "$session/first_picture.txt" ] && break; sleep 0.05; done
  sleep 1
  local status="$session/proc_status.txt"
  cp "/proc/$(cat "$session/program.pid")/status" "$status"
  echo "$(cat "$session/first_picture.txt") $(megabytes VmRSS "$status") $(megabytes VmHWM "$status")"
  "$drive" stop "$session" >/dev/null
}

printf '%-30s %4s %12s %8s %8s\n' program wm first-ms RSS-MB HWM-MB
for ((run = 1; run <= runs; run++)); do
  for wm in no yes; do
    for program in "$@"; do
      turn "$program" "$wm" >"$session/result"
      read -r ms rss hwm <"$session/result"
      printf '%-30s %4s %12s %8s %8s\n' "$program" "$wm" "$ms" "$rss" "$hwm"
    done
  done
done

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Records the library of games in the real window: caza --record under Xvfb, driven by
# real key presses (XTEST through xdotool, by the window driver tests/window/drive.sh).
# What is recorded is what the window received; the keys sent are only the plan below.
# Usage: tests/recordings/record_in_window.sh BUILD_DIR [--into DIR] NAME...
#   (NAME: a function below; the recordings go to DIR, by default this folder)
set -euo pipefail
build=$(cd "$1" && pwd); shift
here=$(cd "$(dirname "$0")" && pwd)
out=$here
if [ "${1:-}" = --into ]; then
  mkdir -p "$2" && out=$(cd "$2" && pwd)
  shift 2
fi
drive=$here/../window/drive.sh

session() {  # session NAME [OPTION...]: starts caza recording into NAME.caza
  local name=$1
  shift
  D=$(mktemp -d "/tmp/caza-record-$name-XXXX")
  "$drive" start "$D" -- "$build/caza" "$@" --record "$out/$name.caza"
}
key() { "$drive" key "$D" "$@"; }
hold() { "$drive" hold "$D" "$@"; }
type_text() { "$drive" type "$D" "$@"; }
finish() {  # waits for the program to end by itself, else closes the window
  for _ in $(seq 100); do "$drive" alive "$D" || break; sleep 0.1; done
  "$drive" stop "$D" >/dev/null 2>&1 || true
  tail -n 1 "$out/$1.caza" | grep -qx end || { echo "$1: no end line" >&2; exit 1; }
  echo "$1: $(wc -l <"$out/$1.caza") lines"
}

# The instructions, page after page, then the record table, then 5 ends the program.
instructions() {
  session instructions; sleep 1
  key 3; sleep 2
  for _ in 1 2 3 4 5 6; do key space; sleep 1.5; done
  key 4; sleep 2; key space; sleep 1; key 5; finish instructions
}

# Round 1 with ESC held for two seconds: the program ends.
esc_held() {
  session esc_held; sleep 1
  key 1; sleep 4; key p p q space; sleep 2
  hold Escape 2; finish esc_held
}

# A pause (F1) in round 1 and a resume (any key), then ESC held.
pause_resume() {
  session pause_resume; sleep 1
  key 1; sleep 5; key o o space; sleep 1
  key F1; sleep 4; key a; sleep 3; key p space; sleep 1
  hold Escape 2; finish pause_resume
}

# New keys (i k j l, Return to fire, F2 to pause), then a round played with them.
redefine() {
  session redefine; sleep 1
  key 2; sleep 1.5
  for k in i k j l Return F2; do key "$k"; sleep 0.7; done
  sleep 3; key 1; sleep 4
  for k in i j Return k l l Return F2; do key "$k"; sleep 0.6; done
  sleep 2; key space; sleep 2; key Return; sleep 1
  hold Escape 2; finish redefine
}

# Round 1 failed with the fire key held; the record's name typed with an Ñ and a
# Backspace; the table, then 5.
fail_round1() {
  session fail_round1; sleep 1
  key 1; sleep 1
  "$drive" down "$D" space; sleep 93; "$drive" up "$D" space
  sleep 7; key space; sleep 2
  # X gives a keysym bound on the fly its lower case unless shift is held: Ñ takes shift.
  type_text PE; key shift+Ntilde; type_text AX
  key BackSpace; sleep 0.5; key Return; sleep 3
  key space; sleep 2; key 4; sleep 2; key space; sleep 1; key 5; finish fail_round1
}

# A whole championship passed: the keys the test bot would press (drive_championship.py
# asks plan_keys for them as the game goes), then a name with a Backspace, the table, 5.
championship() {
  session championship --scale 1; sleep 1
  "$drive" on "$D" "$here/drive_championship.py" "$build" "$out/championship.caza"
  sleep 2; type_text CAMPEOM; key BackSpace; type_text N; sleep 0.5
  key Return; sleep 3; key space; sleep 2; key 4; sleep 2; key space; sleep 1; key 5
  finish championship
}

for name in "$@"; do "$name"; done

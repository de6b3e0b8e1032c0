#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Records the library of games in the real window: caza --record under Xvfb, driven by
# real key presses (XTEST through xdotool, by ../shared/tools/e2e.sh). What is recorded is
# what the window received; the keys sent are only the plan below.
# Usage: tests/recordings/record_in_window.sh BUILD_DIR NAME...   (NAME: a function below)
set -euo pipefail
build=$(cd "$1" && pwd); shift
here=$(cd "$(dirname "$0")" && pwd)
e2e=${E2E:-/work/shared/tools/e2e.sh}

session() {  # session NAME: starts caza recording into NAME.caza
  D=$(mktemp -d "/tmp/caza-record-$1-XXXX")
  "$e2e" start "$D" -- "$build/caza" ${E2E_SCALE:-} --record "$here/$1.caza" >/dev/null
}
key() { "$e2e" key "$D" "$@"; }
hold() { "$e2e" hold "$D" "$@"; }
finish() {  # waits for the program to end by itself, else closes the window
  for _ in $(seq 100); do "$e2e" alive "$D" || break; sleep 0.1; done
  "$e2e" stop "$D" >/dev/null 2>&1 || true
  tail -n 1 "$here/$1.caza" | grep -qx end || { echo "$1: no end line" >&2; exit 1; }
  echo "$1: $(wc -l <"$here/$1.caza") lines"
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
  "$e2e" xdo "$D" keydown space; sleep 93; "$e2e" xdo "$D" keyup space
  sleep 7; key space; sleep 2
  # X gives a keysym bound on the fly its lower case unless shift is held: Ñ takes shift.
  "$e2e" type "$D" "PE"; "$e2e" xdo "$D" key --delay 100 shift+Ntilde; "$e2e" type "$D" "AX"
  key BackSpace; sleep 0.5; key Return; sleep 3
  key space; sleep 2; key 4; sleep 2; key space; sleep 1; key 5; finish fail_round1
}

# A whole championship passed: the keys the test bot would press (drive_championship.py
# asks plan_keys for them as the game goes), then a name with a Backspace, the table, 5.
championship() {
  E2E_SCALE="--scale 1" session championship; sleep 1
  DISPLAY=":$(cat "$D/display")" "$here/drive_championship.py" "$build" "$here/championship.caza"
  sleep 2; "$e2e" type "$D" "CAMPEOM"; key BackSpace; "$e2e" type "$D" "N"; sleep 0.5
  key Return; sleep 3; key space; sleep 2; key 4; sleep 2; key space; sleep 1; key 5
  finish championship
}

for name in "$@"; do "$name"; done

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The soak benchmark through the real program: caza --headless plays a generated script of
# HOURS of random keys (default 10), streaming its sound as WAV to /dev/null, and writes its
# state every ten minutes of game time. The same script's first hour is run alone too, so
# the largest resident set at 1 h and at HOURS h can be compared: it fails if the program
# did not run to the end, if a state broke an invariant, or if memory grew with game time.
#   scripts/soak.sh --program [HOURS [SEED]]
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-10}
seed=${2:-15}
# Memory may settle a little after the first hour, but not grow with the hours.
allowed_growth_kb=2048
ticks_per_hour=65544
ticks_per_state=$((ticks_per_hour / 6))

log=$( (cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=Release -DCAZA_TESTS=OFF -DCAZA_FUZZ=ON &&
  cmake --build build-soak -j"$(nproc)" --target caza data_files) 2>&1) || { echo "$log"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# HOURS of keys pressed and released at random, as a player would: one key held at a time,
# for up to two seconds. The menu's 5 and Esc are left out, as they would end the game.
generate() {
  awk -v hours="$1" -v seed="$seed" -v per_hour="$ticks_per_hour" -v per_state="$ticks_per_state" '
    BEGIN {
      srand(seed)
      n = split("q a o p space h 1 2 3 4 enter bs b z m left up f1", keys, " ")
      end = hours * per_hour
      for (t = 0; t < end;) {
        gap = 1 + int(rand() * 36)
        if (t + gap > end) gap = end - t
        if (int(t / per_state) != int((t + gap) / per_state)) {
          before = (int(t / per_state) + 1) * per_state - t
          print "wait " before; print "state t" (t + before); gap -= before; t += before
        }
        if (gap > 0) { print "wait " gap; t += gap }
        if (held != "") { print "up " held; held = "" }
        if (rand() < 0.75) { held = keys[1 + int(rand() * n)]; print "down " held }
      }
    }'
}

# Runs the program on an HOURS-long script; prints its largest resident set in kilobytes.
run() {
  local h=$1 dir="$work/run$1"
  mkdir -p "$dir"
  generate "$h" > "$dir/soak.script"
  local started=$SECONDS
  /usr/bin/time -f %M -o "$dir/rss" build-soak/caza --headless --script "$dir/soak.script" \
    --out "$dir" --wav /dev/null 2> "$dir/stderr" ||
    { echo "soak: caza ended with status $? after $h h:"; cat "$dir/stderr"; return 1; } >&2
  echo "$h h of game time in $((SECONDS - started)) s" >&2
  cat "$dir/rss"
}

# The invariants every state written must hold; prints the number broken.
violations() {
  local broken=0 f
  for f in "$work/run$hours"/t*.json; do
    if ! awk -F'[:,]' '
        /"(ducks|plates|rabbits)(Hit|Launched)"/ { gsub(/[" ]/, "", $1); v[$1] = $2 + 0 }
        /"blitsOutsideScreen"/ { if ($2 + 0 != 0) bad = 1 }
        END {
          if (v["ducksHit"] > v["ducksLaunched"] || v["platesHit"] > v["platesLaunched"] ||
              v["rabbitsHit"] > v["rabbitsLaunched"]) bad = 1
          exit bad
        }' "$f"; then
      echo "soak: invariant broken in $(basename "$f")" >&2
      broken=$((broken + 1))
    fi
  done
  echo "$broken"
}

rss_first=$(run 1)
rss_last=$(run "$hours")
states=$(ls "$work/run$hours"/t*.json | wc -l)
screens=$(grep -ho '"screen": "[^"]*"' "$work/run$hours"/t*.json | sort | uniq -c |
  awk '{printf "%s%s %s", sep, $3, $1; sep=", "}' | tr -d '"')
broken=$(violations)
echo "program soak: $hours h of game time, $states states checked ($screens), $broken broken"
echo "largest resident set: ${rss_first} kB at 1 h, ${rss_last} kB at $hours h"
if ((broken > 0)); then exit 1; fi
if ((states < hours * 6)); then
  echo "soak: the game ended before its $hours h: $states states of $((hours * 6))" >&2
  exit 1
fi
if ((rss_last - rss_first > allowed_growth_kb)); then
  echo "soak: memory grew by $((rss_last - rss_first)) kB with game time" >&2
  exit 1
fi

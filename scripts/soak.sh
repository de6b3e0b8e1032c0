#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The soak benchmark: HOURS of game time (default 10) played headless in-process, random
# keys with the hunter bot's championships between them, every pass checking the state's
# invariants. Reports the largest resident set at 1 h and at 10 h of game time; fails if
# an invariant broke or memory grew with game time. Not a timed test: run it by hand.
#   scripts/soak.sh [HOURS [SEED]]
# With --program, the real program plays instead, from a generated script (soak_program.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --program ]]; then
  shift
  exec scripts/soak_program.sh "$@"
fi
hours=${1:-10}
seed=${2:-15}
# The whole tree optimised (-O2), without sanitizers: the game's libraries as the program
# links them.
cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCAZA_TESTS=OFF -DCAZA_FUZZ=ON >/dev/null
cmake --build build-soak -j"$(nproc)" --target caza_soak >/dev/null
build-soak/caza_soak "$hours" "$seed"

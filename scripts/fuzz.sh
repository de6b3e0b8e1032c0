#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang's libFuzzer (in build-fuzz/) and runs each for a
# fixed time, about a minute and a half in all, from the seed corpus in fuzz/corpus/<target>/. New
# inputs worth keeping go to build-fuzz/corpus/<target>/, crashes to build-fuzz/artifacts/.
#   scripts/fuzz.sh            the short run test.sh makes
#   scripts/fuzz.sh SECONDS    each target for SECONDS instead (e.g. 3600 for an hour)
#   scripts/fuzz.sh SECONDS TARGET...   only these targets
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-}
shift || true
# Seconds of the short run for each target: the whole game needs the most.
declare -A budget=([script_fuzz]=8 [data_file_fuzz]=8 [keymap_fuzz]=8 [pixel_art_fuzz]=8
                   [whole_game_fuzz]=28 [replay_fuzz]=20 [save_text_fuzz]=8)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(script_fuzz data_file_fuzz keymap_fuzz pixel_art_fuzz
                                     whole_game_fuzz replay_fuzz save_text_fuzz)
# The whole tree with the sanitizers (CAZA_SANITIZE) and libFuzzer's coverage, at -O1: the
# game's libraries as the program links them, instrumented; each target links libFuzzer.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DCAZA_SANITIZE=ON -DCAZA_TESTS=OFF -DCAZA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}" >/dev/null
mkdir -p build-fuzz/artifacts
status=0
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  log="build-fuzz/$t.log"
  # A whole game is as long as its input; this keeps one run within a second or so.
  extra=()
  [ "$t" = whole_game_fuzz ] && extra=(-max_len=4096)
  if ! build-fuzz/"$t" -max_total_time="${seconds:-${budget[$t]}}" -print_final_stats=1 \
       -artifact_prefix=build-fuzz/artifacts/"$t"- "${extra[@]}" \
       "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
    echo "$t: FAILED, see $log and build-fuzz/artifacts/"
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  echo "$t: $runs inputs, $speed a second, $cov"
done
exit $status

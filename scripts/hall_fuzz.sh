#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sends caza-hall recordings mutated at random over HTTP, the hall and the test built with
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize/, as test.sh builds
# it): every answer must be one the API documents, nothing refused stored, the hall alive
# after, and its end free of the sanitizers' reports (a leak among them).
#   scripts/hall_fuzz.sh [INPUTS [SEED]]    default 20000 inputs, seed 1
set -euo pipefail
cd "$(dirname "$0")/.."
inputs=${1:-20000}
seed=${2:-1}
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCAZA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"${JOBS:-3}" --target caza-hall caza_hall_tests >/dev/null
log=build-sanitize/hall_fuzz.log
start=$(date +%s)
status=0
CAZA_HALL_FUZZ_INPUTS=$inputs CAZA_HALL_FUZZ_SEED=$seed ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:fast_unwind_on_malloc=0 \
  UBSAN_OPTIONS=print_stacktrace=1 build-sanitize/caza_hall_tests \
  --gtest_filter='*HallAgainstHostileClients.MutatedRecordings*/Sqlite' >"$log" 2>&1 || status=1
if grep -q 'ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:' "$log"; then status=1; fi
echo "$inputs inputs (seed $seed) in $(($(date +%s) - start)) s:" \
  "$(grep '^status ' "$log" | tr '\n' ' ')"
[ $status -eq 0 ] || echo "FAILED, see $log"
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in a normal build and in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer; and the browser version's tests.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
caza_install_dependencies
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
# The browser version, built and driven in headless Chromium.
scripts/web_tests.sh build build-web
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCAZA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs")

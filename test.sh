#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: in a normal build, the browser
# version's tests, the Windows version's under Wine, the fuzz targets briefly, a clang build
# of the program and one without the window, then every test again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (last, so its summary closes the run).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
# Everything the run needs, in one step before anything is built: the packages of the build,
# of the tests and of the browser version, and the page tests' driver.
caza_install_dependencies --tests --web
caza_install_web_test_driver
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
# The browser version, built with emscripten into build/web/site.
cmake --build build -j"$jobs" --target web_site
# The .deb test builds the game once more in a tree of its own: here it is asked for (a plain
# ctest skips it while its sources have not passed it).
(cd build && CAZA_PACKAGE_TEST=1 ctest --output-on-failure -j"$jobs" -LE browser)
# The browser version's suites, driven in headless Chromium, one at a time (tests/web/).
(cd build && ctest --output-on-failure -L browser)
# The Windows version, cross-built with MinGW-w64 and tested under Wine; skipped, saying so,
# where the cross compiler is missing (status 77).
windows_status=0
CAZA_JOBS=$jobs scripts/windows_build.sh build-windows || windows_status=$?
if [ "$windows_status" -eq 0 ]; then
  CAZA_JOBS=$jobs scripts/windows_tests.sh build build-windows
elif [ "$windows_status" -ne 77 ]; then
  exit "$windows_status"
fi
# The fuzz targets, a minute and a half in all, where clang can build them.
if echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }' |
   clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  scripts/fuzz.sh
else
  echo "Fuzz targets skipped: clang++ with -fsanitize=fuzzer (libFuzzer) is not available."
fi
# The whole program built with clang as well, where it is installed: every layer, the
# entry's included, must build with both compilers.
if command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCAZA_TESTS=OFF >/dev/null
  cmake --build build-clang -j"$jobs" --target caza make_teclaint
fi
# The program without the window, as a machine without SDL2 builds it: it runs scripts only.
cmake -S . -B build-headless -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAZA_WINDOW=OFF \
  -DCAZA_TESTS=OFF >/dev/null
cmake --build build-headless -j"$jobs" --target caza
printf 'wait 40\nsnap menu\n' >build-headless/menu.caza
build-headless/caza --headless --script build-headless/menu.caza --out build-headless
grep -q 'EMPEZAR A JUGAR' build-headless/menu.txt
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCAZA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
# System libraries' own lasting allocations are left out of the leak check (tests/lsan.supp).
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   LSAN_OPTIONS=suppressions="$PWD/../tests/lsan.supp":print_suppressions=0 \
   ctest --output-on-failure -j"$jobs" -LE browser)

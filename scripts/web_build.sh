# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page's static folder. Sourced by web.sh and scripts/web_tests.sh.
# caza_build_site NATIVE_BUILD WEB_BUILD: the data files and the page's icons (and caza) are
# built natively in NATIVE_BUILD by their tools, then the page with emscripten in WEB_BUILD;
# the folder is WEB_BUILD/site.
caza_build_site() {
  local native=$1 web=$2 jobs
  jobs=$(nproc)
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$native" -j"$jobs" --target data_files web_icons caza
  # Debian's emscripten finds its JavaScript modules (acorn) only through NODE_PATH.
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  emcmake cmake -S . -B "$web" -DCAZA_WEB=ON -DCMAKE_BUILD_TYPE=Release \
    -DCAZA_WEB_DATA_DIR="$(realpath "$native")" >/dev/null
  cmake --build "$web" -j"$jobs"
}

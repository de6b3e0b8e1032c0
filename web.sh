#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the browser version into one static folder
# (build/web/site) and serves it on localhost (127.0.0.1 and ::1) with caza-hall, the page
# alone. Usage: ./web.sh [PORT]   (default 8080, or the first free port after it)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
caza_install_dependencies --web
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target web_site
# caza-hall is built only where its libraries are found (hall/CMakeLists.txt).
if ! grep -q '/caza-hall\.dir$' build/CMakeFiles/TargetDirectories.txt 2>/dev/null; then
  echo "web.sh: caza-hall cannot be built here (cpp-httplib, SQLite or OpenSSL missing): serving with node"
  exec node tests/web/serve_folder.mjs build/web/site "$@"
fi
cmake --build build -j"$(nproc)" --target caza-hall
if [ $# -gt 0 ]; then
  listen=(--listen "localhost:$1")
else
  listen=(--listen localhost:8080 --next-free-port)
fi
exec build/caza-hall serve --site build/web/site --no-board "${listen[@]}"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the browser version into one static folder
# (build/web/site) and serves it on localhost. Usage: ./web.sh [PORT]   (default 8080, or the
# first free port after it)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
caza_install_dependencies --web
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target web_site
exec node tests/web/serve_folder.mjs build/web/site "$@"

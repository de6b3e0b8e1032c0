#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it, keeping the records and keys
# between runs as the desktop entry does (--save). Options go to the game (e.g.
# ./play.sh --fullscreen; ./play.sh --no-save keeps nothing).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
caza_install_dependencies
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target installable
exec ./build/caza --save "$@"

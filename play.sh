#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it. Options go to the game
# (e.g. ./play.sh --fullscreen).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
caza_install_dependencies
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target installable
exec ./build/caza "$@"

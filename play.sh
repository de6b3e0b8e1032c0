#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it, keeping the records and keys
# between runs unless the options (F10) say not to, as the desktop entry does
# (--save-by-default). Options go to the game (e.g. ./play.sh --fullscreen; ./play.sh
# --no-save keeps nothing in this run, --save keeps them in this run whatever the options say).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/dependencies.sh
caza_install_dependencies
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target installable
exec ./build/caza --save-by-default "$@"

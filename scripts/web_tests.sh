#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page and drives it in headless Chromium (tests/web/page_test.mjs): the menu's
# canvas against the headless snapshot, real key events, the kept keys, the hidden tab, the
# library of recordings replayed against the native program's final state hashes, the page
# installable and played offline (from a sub-folder too) and its new versions, a game pad,
# the recording button (its file replayed by the native program), and no error in the
# console; and in a browser window under Xvfb with xdotool's key taps, where they are
# installed.
# Usage: scripts/web_tests.sh [NATIVE_BUILD] [WEB_BUILD]   (default: build build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencies.sh
source scripts/web_build.sh
native=${1:-build}
web=${2:-build-web}
caza_install_web_dependencies
caza_build_site "$native" "$web"
# The page's own files keep to the layers as its build links them.
bash scripts/check_layers.sh . "$web/layers.txt"

# The test driver, exactly as the lock file pins it.
if [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund)
fi

# The headless snapshot of the main menu, at the unit the page is held at.
menu_ticks=60
menu_unit=$((menu_ticks * 32))
snapshots=$(mktemp -d)
trap 'rm -rf "$snapshots"' EXIT
printf 'wait %d\nsnap menu\n' "$menu_ticks" >"$snapshots/menu.caza"
"$native/caza" --headless --script "$snapshots/menu.caza" --out "$snapshots"

(cd tests/web && node --test-reporter=spec page_test.mjs "$(realpath "../../$web/site")" \
   "$snapshots/menu.png" "$menu_unit" "$(realpath "../../$native/caza")" \
   "$(realpath ../recordings)")

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that includes go only downward through the layers:
#   the game (frame/ video/ round/ targets/ championship/) includes no SDL, no OS header,
#   no backend and no JSON or PNG library;
#   the machine model (host/*) includes no game folder, no backend and none of those
#   libraries either;
#   a backend (host/headless/, host/sdl/, host/web/) includes no game folder and no other
#   backend;
#   the files both desktop backends write (host/files/) include no game, no backend, no SDL
#   or JSON;
#   the presentation layer (host/present/), what the window and the page share of showing
#   the game, includes the machine model only: no game, no backend, no library, no OS header;
#   the recorder (host/recording/) includes no game folder and not the window backend;
#   the entry layer (host/entry/), what both program entries do around the game, includes
#   the game and the machine model, no backend and no library;
#   the run setup (host/run/), what both program entries do with a script or a recording,
#   includes the entry layer, the scripts and their player and the recordings' checks, no
#   window, page or files backend, no library and no platform header;
#   the desktop entry's parts (host/desktop/: its command line and its runs) include no page
#   backend;
#   only the program entries, host/desktop/main.cpp with host/desktop/ and the page's
#   host/web/web_main.cpp, see every layer.
# Usage: scripts/check_layers.sh [SOURCE_DIR]. Prints each offending line; fails if any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

os_headers='unistd\.h|sys/|windows\.h|winsock|fcntl\.h|dirent\.h|dlfcn\.h|pthread\.h|termios\.h|emscripten'
libraries='SDL|nlohmann/|png\.h'
backends='host/(sdl|headless|script|files|web|recording|entry|present|run|desktop)/'
# The entry layer counts as the game for everything below it: it includes the game.
game='(frame|video|round|targets|championship|host/entry|host/run)/'

status=0
# check DESCRIPTION PATTERN FILE...: each #include in FILE... that matches PATTERN is a fault.
check() {
  local what=$1 pattern=$2
  shift 2
  local found
  if found=$(grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$@"); then
    echo "$what:"
    echo "$found"
    status=1
  fi
}

mapfile -t game_files < <(find frame video round targets championship -name '*.cpp' -o -name '*.h')
mapfile -t machine_files < <(find host/machine -name '*.cpp' -o -name '*.h')
mapfile -t headless_files < <(find host/headless host/script -name '*.cpp' -o -name '*.h')
mapfile -t sdl_files < <(find host/sdl -name '*.cpp' -o -name '*.h')
mapfile -t files_files < <(find host/files -name '*.cpp' -o -name '*.h')
mapfile -t web_files < <(find host/web \( -name '*.cpp' -o -name '*.h' \) ! -name web_main.cpp)
mapfile -t present_files < <(find host/present -name '*.cpp' -o -name '*.h')
mapfile -t recording_files < <(find host/recording -name '*.cpp' -o -name '*.h')
mapfile -t entry_files < <(find host/entry -name '*.cpp' -o -name '*.h')
mapfile -t run_files < <(find host/run -name '*.cpp' -o -name '*.h')
mapfile -t desktop_files < <(find host/desktop -name '*.cpp' -o -name '*.h')

check "the game includes a platform header, a library or a backend" \
  "$os_headers|$libraries|$backends" "${game_files[@]}"
check "the machine model includes the game, a backend or a library" \
  "$game|$backends|$libraries" "${machine_files[@]}"
check "the headless backend includes the game or another backend" \
  "$game|host/(sdl|web)/|SDL|emscripten" "${headless_files[@]}"
check "the window backend includes the game or another backend" \
  "$game|host/(headless|web|recording)/|nlohmann/|png\.h|emscripten" "${sdl_files[@]}"
check "the files library includes the game, a backend, SDL or JSON" \
  "$game|host/(sdl|headless|web)/|SDL|nlohmann/" "${files_files[@]}"
check "the page backend includes the game or another backend" \
  "$game|host/(headless|sdl|files)/|SDL|nlohmann/|png\.h" "${web_files[@]}"
check "the presentation layer includes the game, a backend, a library or a platform header" \
  "$game|host/(sdl|headless|files|web|recording|platform)/|$libraries|$os_headers" "${present_files[@]}"
check "the recorder includes the game or the window backend" \
  "$game|host/(sdl|web)/|SDL" "${recording_files[@]}"
check "the entry layer includes a backend, a library or a platform header" \
  "host/(sdl|headless|files|web|recording|run)/|$libraries|$os_headers" "${entry_files[@]}"
check "the run setup includes a backend, a library or a platform header" \
  "host/(sdl|files|web)/|host/headless/|host/recording/recorder|$libraries|$os_headers" \
  "${run_files[@]}"
check "the desktop entry includes the page backend" "host/web/|emscripten" "${desktop_files[@]}"

if [ "$status" -eq 0 ]; then echo "layers: every include goes downward"; fi
exit "$status"

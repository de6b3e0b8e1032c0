#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests the Windows build under Wine:
#   scripts/windows_tests.sh NATIVE-BUILD WINDOWS-BUILD
# - every recording in tests/recordings/ replays in caza.exe with every check holding and
#   the same final state hash as the native program's;
# - the golden runs give every output of the manifest, as the native program does;
# - the program tests of the native build's test suite, run against caza.exe;
# - a folder named with Ñ and accents as the save folder;
# - scripts named after Windows's devices (nul.caza, aux.caza...) refused as no regular file;
# - the zip: its files, its notes in UTF-8 with CRLF, its entries' dates, the exe's header
#   and manifest; a portable copy (portable.txt) keeps to its own folder;
# - the window under a virtual X server: the menu shows as the headless run draws it, F12
#   saves it into the Pictures folder, a key starts a round, and closing the window ends
#   the program with status 0;
# - a window run that fails, started as from Explorer, says why in a message box; at 192
#   DPI the window is sized in the display's pixels;
# - a second build, in another folder, makes the same zip byte for byte.
# Skipped, saying so, where Wine or the Windows build is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
native=$(realpath "${1:?usage: windows_tests.sh NATIVE-BUILD WINDOWS-BUILD}")
windows=$(realpath -m "${2:?usage: windows_tests.sh NATIVE-BUILD WINDOWS-BUILD}")
jobs=${CAZA_JOBS:-6}

wine=$(command -v wine64 || command -v wine || ls /usr/lib/wine/wine64 2>/dev/null || true)
if [ -z "$wine" ]; then
  echo "Windows tests skipped: Wine is missing (Debian: wine64)."
  exit 0
fi
if [ ! -f "$windows/caza.exe" ]; then
  echo "Windows tests skipped: there is no $windows/caza.exe (scripts/windows_build.sh makes it)."
  exit 0
fi

# A Wine of our own, kept in the build folder, its server running for the whole test. Its
# home is in there too: Wine makes the user's Pictures folder a link to it.
export WINEPREFIX=$windows/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME=$windows/wine-home
mkdir -p "$HOME"
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")
work=$(mktemp -d)
# Wine's server keeps its socket in a temporary folder that outlives it, and its sound
# client makes a runtime folder in /tmp where the session has none: this test's own, both.
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
xvfb_pid=
finish() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
# The virtual X server for the window test, started first: Wine prepares a prefix for
# windows only when it has a display as it does so.
if command -v Xvfb >/dev/null; then
  exec 4>"$work/display"
  Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 4>&-
  for n in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ -s "$work/display" ]; then
    export DISPLAY=:$(cat "$work/display")
  else
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Preparing Wine in $WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1 || true
fi
"$wineserver" -p 2>/dev/null || true  # (already running: it stays)
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# no_window_tools: true, saying so, where there is no virtual X server or no xdotool.
no_window_tools() {
  if ! command -v xdotool >/dev/null || [ -z "$xvfb_pid" ]; then
    echo "  skipped: Xvfb or xdotool is missing"
    return 0
  fi
  return 1
}
# window_named PATTERN PID: the id of the first X window whose name matches PATTERN, once
# one shows (within a minute), while the process PID runs; empty if none does.
window_named() {
  local n window=
  for n in $(seq 300); do
    window=$(xdotool search --name "$1" 2>/dev/null | head -n1) || true
    [ -n "$window" ] && break
    kill -0 "$2" 2>/dev/null || break
    sleep 0.2
  done
  echo "$window"
}
# ended PID: waits up to ten seconds for the process PID to end; fails if it still runs.
ended() {
  local n
  for n in $(seq 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
# end_status PID: waits as `ended` does for the process PID, a child of this shell, and
# sets status to what it ended with; to "running" where it still ran, and then ends it.
end_status() {
  status=running
  if ended "$1"; then
    status=0
    wait "$1" || status=$?
  else
    kill "$1" 2>/dev/null || true
  fi
}

# The program as the native test suite starts it: one executable file.
program=$windows/caza-wine
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine" "$windows/caza.exe" >"$program"
chmod +x "$program"

# ---- the recordings ----------------------------------------------------------------------
echo "Recordings under Wine:"
for recording in tests/recordings/*.caza; do
  name=$(basename "$recording" .caza)
  mkdir -p "$work/linux-$name" "$work/windows-$name"
  linux_hash=$("$native/caza" --headless --script "$recording" --out "$work/linux-$name" \
               --print-hash) || { fail "$name: the native program ends with status $?"; continue; }
  if windows_hash=$("$program" --headless --script "$recording" --out "$work/windows-$name" \
                    --print-hash | tr -d '\r'); then
    if [ "$linux_hash" = "$windows_hash" ]; then
      echo "  $name: $windows_hash (the same in both)"
    else
      fail "$name: the hash is $windows_hash under Wine, $linux_hash natively"
    fi
  else
    fail "$name: caza.exe ends with status $?"
  fi
done

# ---- the hall of fame ----------------------------------------------------------------------
# This build has no network library: asked to send to a hall, it says so and ends (status 2),
# sending nothing; a hall kept in the settings stops no game.
echo "The hall of fame:"
status=0
hall_errors=$("$program" --headless --script "tests/recordings/championship.caza" \
              --out "$work" --hall http://127.0.0.1:9/ 2>&1 >/dev/null) || status=$?
if [ "$status" -eq 2 ] && [[ $hall_errors == *"not in this build"* ]]; then
  echo "  --hall says it is not in this build (status 2)"
else
  fail "--hall under Wine ends with status $status: $hall_errors"
fi

# ---- the golden runs ------------------------------------------------------------------------
# Every output of the long scripts and the recordings (pictures, sound, states, messages,
# statuses) the same as the manifest the native program was recorded with.
echo "The golden runs under Wine:"
mkdir -p "$work/golden"
ln -s "$program" "$work/golden/caza"
if scripts/golden.sh compare "$work/golden" >"$work/golden.log" 2>&1; then
  sed 's/^/  /' "$work/golden.log"
else
  cat "$work/golden.log"
  fail "the golden runs under Wine"
fi

# ---- the program tests, against caza.exe ---------------------------------------------------
# Every test labelled `program` (the X window's are `window`: the window's own test below
# stands for them), but those that copy or start the native program itself, the recordings
# and golden runs that were replayed above, the hall of fame's (a server of the native build
# alone, and the native program sending to it, which this build cannot: checked above), and
# those that place the settings and the save folder through XDG's variables, which Windows
# does not read. The hall's suites are those caza_hall_tests lists, whatever their names.
hall_suites=$("$native/caza_hall_tests" --gtest_list_tests 2>/dev/null | sed -n 's/^\([^ ].*\)\.$/\1/p' |
  paste -sd'|')
native_only="(StartUp|HostileInput|Documentation|Recordings|Golden)\\..*|SavedGame\\.SaveByDefault.*"
[ -n "$hall_suites" ] && native_only+="|($hall_suites)\\..*"
echo "The program tests against caza.exe:"
if ! (cd "$native" && CAZA_PROGRAM=$program ctest -j"$jobs" --output-on-failure \
        -L '^program$' -E "^($native_only)$" >"$work/ctest.log" 2>&1); then
  cat "$work/ctest.log"
  fail "program tests under Wine"
else
  grep -E "tests passed|Total Test time" "$work/ctest.log" | sed 's/^/  /'
fi

# ---- a save folder named with Ñ and accents ------------------------------------------------
# A damaged save file there is read, set aside beside itself, and named in the notice as
# it is spelt: the name goes through the command line, the files and the messages.
echo "A save folder named with Ñ:"
save_dir="$work/Ñandú Peñón"
mkdir -p "$save_dir" "$work/save-run" "$work/headless"
echo "not a save file" >"$save_dir/records-and-keys.txt"
printf 'wait 40\nsnap menu\n' >"$work/menu-script"
if LANG=C.UTF-8 "$program" --headless --script "$work/menu-script" --out "$work/save-run" \
     --save-dir "$save_dir" >"$work/save.log" 2>&1 &&
   [ -f "$save_dir/records-and-keys.txt.damaged" ] &&
   grep -qF "set aside as $save_dir" "$work/save.log"; then
  echo "  $save_dir: the damaged file is set aside and named as it is spelt"
else
  cat "$work/save.log"
  ls -la "$save_dir"
  fail "a save folder named with Ñ"
fi

# ---- Windows's device names as scripts -------------------------------------------------------
# NUL, AUX and COM1 name devices in every folder, whatever they end with: each is
# refused at once as no regular file (status 2, one line), where it read as an empty file
# or waited for input that never came.
echo "Device names as scripts:"
cd "$work"
for name in nul.caza nul.txt aux.caza com1.caza; do
  for run in "--headless --script" "--replay"; do
    status=0
    # $run is one option or two, split on purpose.
    # shellcheck disable=SC2086
    timeout 60 "$program" $run "$name" --out . >/dev/null 2>"$work/device.log" </dev/null ||
      status=$?
    message=$(tr -d '\r' <"$work/device.log")
    if [ "$status" -eq 2 ] && [ "$message" = "caza: the script $name is not a regular file" ]; then
      echo "  $run $name: refused (status 2)"
    else
      echo "$message"
      fail "$run $name ends with status $status"
    fi
  done
done
cd "$source_dir"

# ---- the zip ---------------------------------------------------------------------------
# What a player unpacks: the programs, the data, the notes and manual as Notepad reads
# them (UTF-8, CRLF; the Spanish one with a BOM), the keyboard map, the licences.
echo "The zip:"
zip_file=$(ls "$windows"/caza-*-windows-x64.zip)
zip_name=$(basename "$zip_file" .zip)
expected_entries="CHANGELOG.txt DEDO.BIN LEEME.txt MANUAL.txt README.txt caza-keymap.exe caza.exe
keymap.txt licences/CLI11.txt licences/SDL2.txt licences/caza.txt licences/gcc-runtime.txt
licences/libpng.txt licences/mingw-w64.txt licences/nlohmann-json.txt licences/sources.txt
licences/zlib.txt locale/es/LC_MESSAGES/caza.mo teclaint.bin"
entries=$(unzip -Z1 "$zip_file" | sed "s|^$zip_name/||" | tr '\n' ' ' | sed 's/ $//')
if [ "$entries" = "$(echo $expected_entries)" ]; then
  echo "  $(basename "$zip_file") holds $(echo "$entries" | wc -w) files, as it should"
else
  fail "the zip holds: $entries"
fi
unzip -q "$zip_file" -d "$work/unzipped"
unzipped=$work/unzipped/$zip_name
for note in LEEME.txt README.txt MANUAL.txt CHANGELOG.txt; do
  file=$unzipped/$note
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file" || true)
  if [ "$lines" -eq 0 ] || [ "$crlf" -ne "$lines" ]; then
    fail "$note: $crlf of its $lines lines end in CRLF"
  elif ! iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1; then
    fail "$note is not UTF-8"
  else
    echo "  $note: $lines lines, each ending in CRLF, in UTF-8"
  fi
done
if [ "$(head -c 3 "$unzipped/LEEME.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] &&
   grep -q "récords" "$unzipped/LEEME.txt" && grep -q "portable.txt" "$unzipped/LEEME.txt" &&
   grep -q "F10" "$unzipped/README.txt" && grep -q "Keep records and keys" "$unzipped/README.txt"
then
  echo "  LEEME.txt starts with a BOM and speaks Spanish with its accents; both name F10's switch"
else
  fail "LEEME.txt has no BOM or lacks its accents, or the notes do not name F10's switch"
fi
# The dates of its entries: the sources' time, not the build's.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct)}
expected_date=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M')
dates=$(TZ=UTC unzip -l "$zip_file" |
        awk '$2 ~ /^[0-9][0-9][0-9][0-9]-[0-9]/ { print $2, $3 }' | sort -u)
if [ "$dates" = "$expected_date" ]; then
  echo "  every entry is dated $expected_date, the last commit's time"
else
  fail "the zip's entries are dated $dates, not $expected_date"
fi
# The exe carries no link time and declares per-monitor DPI awareness.
pe_header=$(x86_64-w64-mingw32-objdump -p "$windows/caza.exe" 2>/dev/null || true)
pe_time=$(echo "$pe_header" | sed -n 's/^Time\/Date[[:space:]]*//p')
if [ "$pe_time" = "Thu Jan  1 00:00:00 1970" ]; then
  echo "  caza.exe has no link time in its header"
else
  fail "caza.exe's header has the time $pe_time"
fi
if grep -q "PerMonitorV2" "$windows/caza.exe" && [[ $pe_header == *"(Windows GUI)"* ]]; then
  echo "  caza.exe is a windowed program whose manifest asks for per-monitor DPI awareness"
else
  fail "caza.exe is no windowed program, or its manifest declares no DPI awareness"
fi

# ---- the window, under a virtual X server ----------------------------------------------
window_test() {
  if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null ||
     ! command -v compare >/dev/null; then
    echo "Window test under Wine skipped: Xvfb, xdotool or ImageMagick is missing."
    return 0
  fi
  if [ -z "$xvfb_pid" ]; then
    fail "the virtual X server did not start"
    return 0
  fi
  local n
  # The menu as the headless run draws it.
  "$native/caza" --headless --script "$work/menu-script" --out "$work/headless" >/dev/null
  "$program" --scale 2 >"$work/window.log" 2>&1 &
  local game=$!
  # A fresh Wine prefix takes a while to start its first window.
  local window= deadline=$((SECONDS + 120))
  while [ -z "$window" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$game" 2>/dev/null; do
    window=$(xdotool search --name 'CAMPEONATO RURAL DE CAZA' 2>/dev/null | head -n1) || true
    [ -n "$window" ] || sleep 0.2
  done
  if [ -z "$window" ]; then
    kill "$game" 2>/dev/null || true
    cat "$work/window.log"
    fail "the window under Wine did not appear"
    return 0
  fi
  sleep 3
  import -window "$window" "$work/window-menu.png"
  # The window shows the 320x200 screen at 4:3: brought back to the headless picture's size,
  # nearly every pixel is the same.
  local size
  size=$(identify -format '%wx%h' "$work/headless/menu.png")
  convert "$work/window-menu.png" -filter point -resize "$size!" "$work/window-menu-small.png"
  local differing
  differing=$(compare -metric AE -fuzz 10% "$work/headless/menu.png" "$work/window-menu-small.png" \
              null: 2>&1) || true
  local total=$((${size%x*} * ${size#*x}))
  if [ "${differing%%.*}" -le $((total / 50)) ] 2>/dev/null; then
    echo "  the window's menu matches the headless picture ($differing of $total pixels differ)"
  else
    fail "the window's menu differs from the headless picture ($differing of $total pixels)"
  fi
  # F12 saves the screen into the Pictures folder, as the headless run draws it.
  rm -f "$HOME"/caza-*.png
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key F12
  local shot=
  for n in $(seq 50); do
    shot=$(ls "$HOME"/caza-*.png 2>/dev/null | head -n1) || true
    [ -n "$shot" ] && break
    sleep 0.1
  done
  if [ -z "$shot" ]; then
    fail "F12 in the window under Wine left no screenshot in the Pictures folder"
  elif compare -metric AE "$work/headless/menu.png" "$shot" null: 2>/dev/null; then
    echo "  F12 saves the menu into the Pictures folder as $(basename "$shot")"
  else
    fail "the screenshot $shot differs from the headless picture"
  fi
  # "1" starts the championship: the menu gives way to the round. The key goes through the
  # X server's own input (XTEST) to the focused window; a press that comes before Wine has
  # taken the focus is lost, so it is pressed again until the picture changes.
  local started=0
  for n in $(seq 10); do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key 1
    sleep 1
    import -window "$window" "$work/window-round.png"
    if ! compare -metric AE "$work/window-menu.png" "$work/window-round.png" null: 2>/dev/null; then
      started=1
      break
    fi
  done
  if [ "$started" -eq 1 ]; then
    sleep 2
    import -window "$window" "$work/window-round.png"
    echo "  a key starts a round"
  else
    fail "a key in the window under Wine did not start a round"
  fi
  # Closing the window, as Windows users do (Alt+F4), ends the program with status 0.
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+F4
  local status
  end_status "$game"
  case $status in
    running) fail "closing the window under Wine did not end the program" ;;
    0) echo "  closing the window ends the program with status 0" ;;
    *)
      cat "$work/window.log"
      fail "closing the window under Wine ended the program with status $status"
      ;;
  esac
  cp "$work/window-menu.png" "$work/window-round.png" "$windows/" 2>/dev/null || true
}
echo "The window under Wine:"
window_test

# ---- a portable copy ---------------------------------------------------------------------
# portable.txt beside caza.exe: the settings and the records are read from that folder,
# not %APPDATA%. A damaged records file there is set aside as it is read, and a settings
# line that cannot be read is named with its file; closing the window ends it.
portable_test() {
  no_window_tools && return 0
  local portable=$work/portable
  cp -r "$unzipped" "$portable"
  : >"$portable/portable.txt"
  echo "not a save file" >"$portable/records-and-keys.txt"
  echo "volume=loud" >"$portable/settings.ini"
  local appdata
  appdata=$("$wine" winepath -u "$("$wine" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" \
            2>/dev/null | tr -d '\r')
  rm -rf "$appdata/caza"
  "$wine" "$portable/caza.exe" --save >"$work/portable.log" 2>&1 &
  local game=$! window
  window=$(window_named '^CAMPEONATO RURAL DE CAZA' "$game")
  if [ -n "$window" ]; then
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key alt+F4
  fi
  ended "$game" || kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  if [ -f "$portable/records-and-keys.txt.damaged" ] &&
     grep -q "settings.ini" "$work/portable.log" && [ -n "$appdata" ] &&
     [ ! -e "$appdata/caza" ]; then
    echo "  the records and the settings are read beside caza.exe; %APPDATA%\\caza is untouched"
  else
    cat "$work/portable.log"
    ls -la "$portable" "$appdata"
    fail "a portable copy"
  fi
}
echo "A portable copy:"
portable_test

# ---- a failure nobody would read ---------------------------------------------------------
# Started as Explorer starts it (tests/windows/explorer_start.c: no console, no standard
# handles), a window run that fails shows why in a message box, and ends once it is
# closed; a headless run never waits for one. Started from a shell (every run above), its
# messages go there and no box opens.
failure_box_test() {
  if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || [ -z "$xvfb_pid" ] ||
     ! command -v x86_64-w64-mingw32-gcc-posix >/dev/null; then
    echo "  skipped: Xvfb, xdotool or the cross compiler is missing"
    return 0
  fi
  local starter=$work/explorer_start.exe
  x86_64-w64-mingw32-gcc-posix -municode -mwindows -O2 -Wall -o "$starter" \
    "$source_dir/tests/windows/explorer_start.c"
  local status=0
  timeout 60 "$wine" "$starter" "$windows/caza.exe" --headless --script 'Z:\nonexistent' \
    >/dev/null 2>&1 || status=$?
  if [ "$status" -eq 2 ]; then
    echo "  a failing headless run ends at once, without a box (status 2)"
  else
    fail "a failing headless run started as from Explorer ended with status $status"
  fi
  "$wine" "$starter" "$windows/caza.exe" --data 'Z:\nonexistent' >/dev/null 2>&1 &
  local game=$! box
  box=$(window_named '^CAMPEONATO RURAL DE CAZA$' "$game")
  if [ -z "$box" ]; then
    kill "$game" 2>/dev/null || true
    fail "a window run that fails, started as from Explorer, showed no message box"
    return 0
  fi
  import -window "$box" "$windows/failure-box.png" 2>/dev/null || true
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  end_status "$game"
  case $status in
    running) fail "closing the message box did not end the program" ;;
    1) echo "  a window run without its data shows why in a box, and ends with status 1 once it closes" ;;
    *) fail "after its message box, the program ended with status $status" ;;
  esac
}
echo "A failure nobody would read:"
failure_box_test

# ---- a display scaled to 200 % -------------------------------------------------------------
# At 192 DPI (Wine's LogPixels) the window is still sized in the display's own pixels:
# --scale 2 is 640x480 of them, not enlarged.
dpi_test() {
  no_window_tools && return 0
  local key='HKCU\Control Panel\Desktop'
  # Wine reads the DPI as its processes start: a server of its own starts them anew.
  "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -p 2>/dev/null || true
  "$program" --scale 2 >"$work/dpi.log" 2>&1 &
  local game=$! window
  window=$(window_named '^CAMPEONATO RURAL DE CAZA' "$game")
  local size=
  if [ -n "$window" ]; then
    sleep 2
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  fi
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  "$wine" reg delete "$key" /v LogPixels /f >/dev/null 2>&1
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -p 2>/dev/null || true
  if [ "$size" = 640x480 ]; then
    echo "  at 192 DPI, --scale 2 is a window of 640x480 pixels"
  else
    cat "$work/dpi.log"
    fail "at 192 DPI, the window of --scale 2 is '$size', not 640x480"
  fi
}
echo "A display scaled to 200 %:"
dpi_test

# ---- the same zip from another build -------------------------------------------------------
# The sources built again in another folder make the same zip, byte for byte (set
# CAZA_WINDOWS_SECOND_BUILD=0 to leave this out: it builds the game once more).
echo "The same zip from another build:"
if [ "${CAZA_WINDOWS_SECOND_BUILD:-1}" = 0 ]; then
  echo "  skipped (CAZA_WINDOWS_SECOND_BUILD=0)"
else
  again=$windows-again
  rm -rf "$again"
  if CAZA_JOBS=$jobs "$source_dir/scripts/windows_build.sh" "$again" >"$work/again.log" 2>&1 &&
     cmp "$zip_file" "$again/$(basename "$zip_file")"; then
    echo "  $(basename "$zip_file") from $again is the same: $(sha256sum <"$zip_file" | cut -c1-16)"
    rm -rf "$again"
  else
    tail -20 "$work/again.log"
    fail "a second build made another zip (both are kept: $zip_file, $again)"
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "Windows tests: $failures failed."
  exit 1
fi
echo "Windows tests passed."

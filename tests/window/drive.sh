#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives a program in a real X window as a player would: a virtual X server (Xvfb) of its
# own, real key presses (XTEST, through xdotool), screenshots, the window's place and frame.
# A session lives in a folder S, named by every command after the first.
#
#   drive.sh display S [--screen WxH] [--wm]   an X server on a free display, with openbox
#                                              as its window manager if --wm
#   drive.sh launch S [--title TEXT] CMD...    starts CMD on it, waits for its window
#   drive.sh start S [OPTION...] -- CMD...     the two above in one
#   drive.sh on S CMD...                       runs CMD with the session's DISPLAY
#   drive.sh key S KEY...                      taps keys (xdotool's names: 1 space Return F1)
#   drive.sh hold S KEY SECONDS                holds a key down
#   drive.sh down S KEY / drive.sh up S KEY    presses / lets go of a key
#   drive.sh type S TEXT                       types text
#   drive.sh shot S FILE.png [screen]          the window's picture, or the whole screen's
#   drive.sh frame S                           "X Y W H" of the window with its frame
#   drive.sh window S                          "X Y W H" of the window itself
#   drive.sh workarea S                        "X Y W H": the screen less panels and docks
#   drive.sh alive S                           succeeds while CMD runs
#   drive.sh status S                          CMD's exit status, once it has ended
#   drive.sh stop S                            ends CMD (SIGTERM, then SIGKILL), then the server
#
# Files in S: display (its number), server.pid, wm.pid, program.pid, status, window,
# stdout.txt, stderr.txt, sound.raw (SDL's sound, written by its disk driver unless
# DRIVE_AUDIO_DRIVER names another of SDL's), server.txt,
# config/ (the program's XDG_CONFIG_HOME, unless DRIVE_CONFIG_HOME names another).
# Without autorepeat: a key held is one press, as the recordings expect; DRIVE_REPEAT=1
# keeps the X server's usual repeat.
set -uo pipefail

fail() {
  echo "drive.sh: $*" >&2
  exit 1
}

[ $# -ge 2 ] || { sed -n '3,/^set /p' "$0" | sed -n 's/^# \{0,1\}//p' >&2; exit 2; }
command=$1 session=$2
shift 2

attach() {
  [ -s "$session/display" ] || fail "no X server in $session"
  DISPLAY=":$(cat "$session/display")"
  export DISPLAY
}
window() { cat "$session/window"; }
focus() { xdotool windowfocus --sync "$(window)" 2>/dev/null || xdotool windowfocus "$(window)"; }
delay=${DRIVE_KEY_DELAY:-100}  # ms between keys; a tap is held for half of it

# pid_alive PID: the process runs (and is not a zombie awaiting its parent).
pid_alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }

# end PIDFILE: SIGTERM, up to 5 s to go, then SIGKILL.
end() {
  [ -s "$1" ] || return 0
  local pid
  pid=$(cat "$1")
  pid_alive "$pid" || return 0
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 50); do pid_alive "$pid" || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
}

# server WxH: an Xvfb on a display number of its own, which it writes to descriptor 3 once
# it takes clients. The number is drawn at random, well above those that servers left to
# pick their own take: a server ending on a number takes its socket file with it, and with
# it the one of a server just started there. A number in use, or a server that does not
# get going, is tried again with another.
server() {
  local repeat=(-ardelay 60000 -arinterval 60000) number
  [ "${DRIVE_REPEAT:-0}" = 1 ] && repeat=()
  for _ in $(seq 8); do
    number=$((1000 + (RANDOM * 32768 + RANDOM) % 60000))
    : >"$session/display"
    Xvfb ":$number" -displayfd 3 -nolisten tcp -screen 0 "${1}x24" "${repeat[@]}" \
      3>"$session/display" </dev/null >"$session/server.txt" 2>&1 &
    echo $! >"$session/server.pid"
    for _ in $(seq 200); do
      [ -s "$session/display" ] && break
      pid_alive "$!" || break
      sleep 0.05
    done
    if [ -s "$session/display" ]; then
      echo -n "$number" >"$session/display"
      return 0
    fi
    end "$session/server.pid"
  done
  fail "Xvfb did not start (see $session/server.txt)"
}

# The window manager is ready once it names its own window and the usable area on the root.
window_manager() {
  command -v openbox >/dev/null || fail "--wm needs openbox"
  openbox --sm-disable </dev/null >"$session/wm.txt" 2>&1 &
  echo $! >"$session/wm.pid"
  for _ in $(seq 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
      xprop -root _NET_WORKAREA 2>/dev/null | grep -q = && return 0
    sleep 0.05
  done
  fail "openbox did not start (see $session/wm.txt)"
}

display() {
  local screen=1024x768 wm=0
  while [ $# -gt 0 ]; do
    case $1 in
      --screen) screen=$2; shift 2 ;;
      --wm) wm=1; shift ;;
      --) shift; break ;;
      *) fail "unknown option $1" ;;
    esac
  done
  mkdir -p "$session" || fail "cannot make $session"
  session=$(cd "$session" && pwd)
  rm -f "$session"/{display,server.pid,wm.pid,program.pid,status,window,sound.raw}
  server "$screen"
  attach
  [ "$wm" = 1 ] && window_manager
  return 0
}

# program CMD...: starts CMD on the display, its status kept for `status`, its own pid for
# `stop`.
program() {
  rm -f "$session/status" "$session/window" "$session/program.pid"
  (
    env SDL_AUDIODRIVER="${DRIVE_AUDIO_DRIVER:-disk}" SDL_DISKAUDIOFILE="$session/sound.raw" \
      XDG_CONFIG_HOME="${DRIVE_CONFIG_HOME:-$session/config}" "$@" \
      >"$session/stdout.txt" 2>"$session/stderr.txt" &
    echo $! >"$session/program.pid"
    wait $!
    echo $? >"$session/status"
  ) </dev/null >/dev/null 2>&1 &
  for _ in $(seq 500); do [ -s "$session/program.pid" ] && break; sleep 0.01; done
}

# shown_window [TITLE]: waits for the program's window; its id into $session/window.
shown_window() {
  local pid
  pid=$(cat "$session/program.pid")
  local which=(--pid "$pid")
  [ -n "$1" ] && which=(--name "$1")
  # A program may open its window anew as it starts (SDL does, to draw with OpenGL), and a
  # search that meets a window as it goes finds nothing: the window is the one still there
  # a moment after it was found.
  local id="" again deadline=$((SECONDS + ${DRIVE_WAIT:-20}))
  while [ $SECONDS -lt $deadline ]; do
    again=$(xdotool search --onlyvisible "${which[@]}" 2>/dev/null | tail -n 1)
    if [ -z "$again" ]; then
      pid_alive "$pid" || break
      sleep 0.1
    elif [ "$again" = "$id" ]; then
      break
    else
      id=$again
      sleep 0.3
    fi
  done
  [ -n "$id" ] && [ "$again" = "$id" ] || return 1
  echo "$id" >"$session/window"
}

launch() {
  local title=""
  [ "${1:-}" = --title ] && { title=$2; shift 2; }
  [ $# -ge 1 ] || fail "launch needs a command"
  attach
  program "$@"
  # Now and then a server just started refuses the program's first connection, and it
  # ends at once, saying there is no display: it is started once more.
  if ! shown_window "$title" && ! pid_alive "$(cat "$session/program.pid")" &&
    grep -qE "no display|no hay pantalla" "$session/stderr.txt" 2>/dev/null; then
    for _ in $(seq 100); do [ -s "$session/status" ] && break; sleep 0.01; done
    program "$@"
    shown_window "$title" || fail "no window showed (see $session/stderr.txt)"
  elif [ ! -s "$session/window" ]; then
    fail "no window showed (see $session/stderr.txt)"
  fi
  focus
}

# geometry ID: "X Y W H" of the window ID on the screen, without its frame.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

case $command in
  display) display "$@" ;;
  launch) launch "$@" ;;
  start)
    server_options=() title=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
      case $1 in
        --title) title=(--title "$2"); shift 2 ;;
        --screen) server_options+=("$1" "$2"); shift 2 ;;
        *) server_options+=("$1"); shift ;;
      esac
    done
    [ "${1:-}" = -- ] && shift
    display "${server_options[@]}" && launch "${title[@]}" "$@"
    ;;
  on) attach; "$@" ;;
  key) attach; focus; xdotool key --delay "$delay" "$@" ;;
  hold) attach; focus; xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1" ;;
  down) attach; xdotool keydown "$1" ;;
  up) attach; xdotool keyup "$1" ;;
  type) attach; focus; xdotool type --delay "$delay" "$*" ;;
  shot)
    attach
    sleep 0.1  # a frame for the last key to show
    if [ "${2:-}" = screen ]; then import -window root "$1"; else import -window "$(window)" "$1"; fi
    ;;
  window) attach; geometry "$(window)" ;;
  frame)
    attach
    read -r x y w h < <(geometry "$(window)")
    # _NET_FRAME_EXTENTS: left, right, top, bottom; none without a window manager.
    read -r left right top bottom < <(xprop -id "$(window)" _NET_FRAME_EXTENTS |
      sed -n 's/.*= *//p' | tr -d ',')
    echo $((x - ${left:-0})) $((y - ${top:-0})) $((w + ${left:-0} + ${right:-0})) \
      $((h + ${top:-0} + ${bottom:-0}))
    ;;
  workarea)
    attach
    xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ',' | awk '{print $1, $2, $3, $4}'
    ;;
  alive) pid_alive "$(cat "$session/program.pid" 2>/dev/null)" ;;
  status) [ -s "$session/status" ] && cat "$session/status" ;;
  stop)
    if [ -s "$session/program.pid" ]; then
      end "$session/program.pid"
      for _ in $(seq 50); do [ -s "$session/status" ] && break; sleep 0.02; done
    fi
    end "$session/wm.pid"
    end "$session/server.pid"
    ;;
  *) fail "unknown command $command" ;;
esac

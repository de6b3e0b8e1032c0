# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the window's measuring scripts (window_cpu.sh, window_startup.sh): the window
# driver, and what each of them does alike as it starts and ends.
drive=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/window/drive.sh

# The script's header comment as its usage, then status 2.
usage() {
  sed -n '2,/^set -e/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'
  exit 2
}

# A folder for the driver's session, in $session, that goes with its X server when the
# script ends; a program that failed to open its window says why before it goes.
start_session() {
  session=$(mktemp -d)
  trap end_session EXIT
}
end_session() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -s "$session/stderr.txt" ]; then
    sed 's/^/program: /' "$session/stderr.txt" >&2
  fi
  "$drive" stop "$session" >/dev/null 2>&1
  rm -rf "$session"
  return "$status"
}

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check_layers.sh on a small tree (tree/, with the layers its build would write):
# it must fail, naming every upward include and only those: a library including one above
# it, a header of its folder doing so, a program including what its library links PRIVATE,
# a library including a header of a folder it shares only with one that names its own, a
# library linking and including what its may-use list does not allow, and the game taking a
# system header.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if out=$(bash "$here/../../scripts/check_layers.sh" "$here/tree" "$here/tree/layers.txt"); then
  echo "the check passed a tree with upward includes:"
  echo "$out"
  exit 1
fi
echo "$out"
expected=("bottom/bottom.cpp:4: bottom includes middle/middle.h"
          "bottom/helper.h:4: bottom includes top/top.h"
          "top/top.cpp:4: top includes bottom/bottom.h"
          "files/files.cpp:3: files includes middle/panel.h (of middle), not linked"
          "side links bottom, which its may-use list does not allow"
          "side/side.cpp:2: side may not use bottom/bottom.h (of bottom): not in its may-use list"
          "game/game.cpp:2: caza_game may not include <unistd.h> (its may-use list has no system)")
status=0
for line in "${expected[@]}"; do
  grep -qF "$line" <<<"$out" || { echo "not named: $line"; status=1; }
done
if [ "$(grep -c . <<<"$out")" -ne ${#expected[@]} ]; then
  echo "the check named more than the ${#expected[@]} upward includes"
  status=1
fi
exit $status

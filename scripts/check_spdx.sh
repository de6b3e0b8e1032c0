#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every tracked source file says its licence at its top: an SPDX line in its
# first line, or in its second after a shebang, an HTML doctype or an XML declaration.
# Left out are the files whose format has no comment or must begin otherwise, and those
# that are not source:
#   documentation (*.md), JSON and the web app manifest (no comments), binary files
#   (pictures, data, fuzz seeds), the fuzzers' seed corpus (inputs, not source), LICENSE,
#   Debian's copyright, changelog and source format (formats of their own), the recordings
#   (their first line is the format header, and their header takes no other line), the
#   golden runs' manifest (a list of sums) and the Windows zip's notes for players
#   (LEEME.txt.in, README.txt.in: the licence is named in their text).
# Usage: scripts/check_spdx.sh [SOURCE_DIR]. Names each file without one; fails if any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files)
else
  mapfile -t files < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f -print |
                       sed 's|^\./||' | LC_ALL=C sort)
fi

missing=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  case $f in
    *.md | *.json | *.webmanifest | LICENSE | fuzz/corpus/* | debian/copyright | \
      debian/changelog | debian/source/format | tests/recordings/*.caza | \
      tests/golden/manifest.txt | packaging/windows/LEEME.txt.in | packaging/windows/README.txt.in)
      continue ;;
  esac
  grep -Iq . "$f" || continue  # binary (or empty)
  top=$(head -n 2 "$f")
  first=${top%%$'\n'*}
  if [[ $first == *SPDX-License-Identifier:* ]]; then continue; fi
  case $first in
    '#!'* | '<!doctype'* | '<!DOCTYPE'* | '<?xml'*)
      [[ ${top#*$'\n'} == *SPDX-License-Identifier:* ]] && continue ;;
  esac
  echo "no SPDX-License-Identifier line at the top of $f" >&2
  missing=1
done
exit $missing

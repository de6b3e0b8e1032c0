#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The golden runs: proof that a change to the host, a backend or the build leaves the game
# exactly as it was. Long headless scripts (tests/golden/*.caza, each with the program's
# options in a comment line "# options: ...") and every recording of tests/recordings/ (with
# a snapshot at each of its checks) are run with their sound, their recording and their final state hash; every file
# they write, and each run's standard output, standard error and exit status, go into a
# manifest of SHA-256 sums.
#
#   scripts/golden.sh record  [BUILD]   write tests/golden/manifest.txt from BUILD (default build)
#   scripts/golden.sh compare [BUILD]   run again and list every output that differs (status 1)
#
# A change meant to alter the game's behaviour records the manifest again in a commit of
# its own, saying which outputs differ and why.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
build=${2:-build}
manifest=tests/golden/manifest.txt
case "$mode" in
  record | compare) ;;
  *)
    sed -n '2,/^set -e/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
caza=$(realpath "$build/caza")
[ -x "$caza" ] || {
  echo "golden.sh: no program at $build/caza: build it first" >&2
  exit 2
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/out" "$work/assets"
cp assets/keymap.txt "$work/assets/"
for script in tests/golden/*.caza; do
  cp "$script" "$work/scripts/"
done
# A recording checks itself; a snapshot after each check shows what it checked.
for recording in tests/recordings/*.caza; do
  awk '{ print } /^check / { printf "snap c%04d\n", ++n }' "$recording" \
    >"$work/scripts/recording_$(basename "$recording")"
done

# Each run from the work folder with relative names, so that messages read the same
# wherever it is.
cd "$work"
for script in scripts/*.caza; do
  name=$(basename "$script" .caza)
  read -r -a args < <(sed -n 's/^# options: //p' "$script") || true
  mkdir -p "out/$name"
  record=(--record "out/$name/recorded.caza")
  [[ " ${args[*]} " == *" --save-dir "* ]] && record=()
  status=0
  "$caza" --headless --script "$script" --out "out/$name" --wav "out/$name/sound.wav" \
    --print-hash "${record[@]}" "${args[@]}" >"out/$name/stdout.txt" 2>"out/$name/stderr.txt" ||
    status=$?
  echo "$status" >"out/$name/status.txt"
  [ -d save ] && mv save "out/$name/save"
done
(cd out && find . -type f -print0 | sort -z | xargs -0 sha256sum) >manifest.txt
cd "$OLDPWD"

files=$(wc -l <"$work/manifest.txt")
if [ "$mode" = record ]; then
  cp "$work/manifest.txt" "$manifest"
  echo "golden.sh: recorded $files outputs in $manifest"
  exit 0
fi
if diff <(awk '{ print $2, $1 }' "$manifest") <(awk '{ print $2, $1 }' "$work/manifest.txt") \
  >"$work/diff.txt"; then
  echo "golden.sh: all $files outputs are identical to $manifest"
  exit 0
fi
echo "golden.sh: outputs that differ from $manifest (< recorded, > now):"
cat "$work/diff.txt"
exit 1

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: completion_test.sh COMPLETIONS-DIR
# bash completes caza's and caza-keymap's command lines from the completions the build
# wrote: the options, a choice's names, folders where a folder goes, nothing for a number.
set -euo pipefail
completions=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder" && touch "$work/file"
source "$completions/caza"
source "$completions/caza-keymap"
failures=0
# complete FUNCTION WORDS...: what FUNCTION offers for the last word, sorted, on one line.
complete_words() {
  local function=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
  local wanted=$1
  shift
  local got
  got=$(complete_words "$@")
  if [ "$got" != "$wanted" ]; then
    echo "FAILED: ${*:2} completes to '$got', not '$wanted'"
    failures=$((failures + 1))
  fi
}
cd "$work"
expect "--save --save-by-default --save-dir" _caza caza --sa
expect "--scale --scaling" _caza caza --scal
expect "exact" _caza caza --scaling e
expect "crt crt-strong plain" _caza caza --look ""
expect "crt crt-strong" _caza caza --look c
expect "--vsync" _caza caza --vs
expect "--no-mute" _caza caza --no-m
expect "" _caza caza --volume ""
expect "folder" _caza caza --save-dir f
expect "file folder" _caza caza --replay f
expect "--help" _caza_keymap caza-keymap --h
expect "file folder" _caza_keymap caza-keymap keymap.txt f
expect "" _caza_keymap caza-keymap keymap.txt teclaint.bin f
complete -p caza caza-keymap >/dev/null
if [ "$failures" -gt 0 ]; then exit 1; fi
echo "The completions of caza and caza-keymap complete as they should."

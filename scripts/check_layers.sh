#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that includes go only downward through the layers, as the build links them.
#
# The build writes LAYERS (CMakeLists.txt, scripts/layers.cmake): each library or program,
# what it sees (what it links, and what those link for it) and its sources. A file belongs
# to the targets that build it; a header to those that build its .cpp (name.cpp, or
# name_*.cpp for a system's twin) and, failing that, to those that build a source in its
# folder. An #include "..." of one of our files is a fault unless a target of the including
# file holds it or sees one that does; so is a header that no library holds at all. A file
# no target of this build compiles (the page's, in a native build; a system's twin), and an
# include of its header, are the business of the build that does: the page's build and the
# Windows build run this check too.
#
# The outside headers (the system's, SDL, JSON, PNG, CLI11, emscripten) are a table of what
# each library may not include, below; only each program's command line file
# (host/desktop/command_line.cpp, hall/command_line.cpp, hall/bench/bench_command_line.cpp)
# includes CLI11.
#
# Usage: scripts/check_layers.sh [SOURCE_DIR [LAYERS]] (LAYERS: SOURCE_DIR/build/layers.txt;
# lines starting with # are comments).
# Prints each offending line; fails if any.
set -euo pipefail
source_dir=${1:-$(dirname "$0")/..}
layers=$(realpath -m "${2:-$source_dir/build/layers.txt}")
cd "$source_dir"
if [ ! -f "$layers" ]; then
  echo "no $layers: configure the build first" >&2
  exit 2
fi

os='unistd\.h|sys/|signal\.h|windows\.h|winsock|io\.h|shlobj\.h|shellapi\.h|knownfolders\.h|fcntl\.h|dirent\.h|dlfcn\.h|pthread\.h|termios\.h|libintl\.h|langinfo\.h|X11/'
game_bans="$os|SDL|nlohmann/|png\.h|CLI/|emscripten"
declare -A banned=(
  [caza_pixel_art]="$game_bans"
  [caza_machine]='SDL|nlohmann/|png\.h|CLI/|emscripten|X11/'
  [caza_game]="$game_bans"
  [caza_entry]="$game_bans"
  [caza_script]="$game_bans"
  [caza_run]="$game_bans"
  [caza_present]="$game_bans"
  [caza_page]="$game_bans"
  [caza_state_json]="$os|SDL|png\.h|CLI/|emscripten"
  [caza_files]='SDL|nlohmann/|CLI/|emscripten|X11/'
  [caza_headless]='SDL|CLI/|emscripten|X11/'
  [caza_recording]='SDL|nlohmann/|png\.h|CLI/|emscripten|X11/'
  [caza_sdl]='nlohmann/|png\.h|CLI/|emscripten'
  [caza_web]='SDL|png\.h|CLI/|X11/'
  [caza]='emscripten|nlohmann/|png\.h'
  [caza_hall]='SDL|png\.h|CLI/|emscripten|X11/'
  [caza-hall]='SDL|png\.h|emscripten|X11/'
)
cli_readers=" host/desktop/command_line.cpp hall/command_line.cpp hall/bench/bench_command_line.cpp "

# built_by: a source's targets; twin_of: a header's, by the sources named after it
# (folder/stem, for stem.cpp and stem_*.cpp); folder_of: a folder's.
declare -A sees built_by twin_of folder_of
while IFS='|' read -r target seen sources; do
  [[ $target == \#* ]] && continue
  sees[$target]=" $target $seen "
  for source in $sources; do
    built_by[$source]+=" $target"
    folder_of[${source%/*}]+=" $target"
    [[ $source == *.cpp ]] || continue
    stem=${source%.cpp}
    while :; do
      [[ ${twin_of[$stem]:-} == *" $target"* ]] || twin_of[$stem]+=" $target"
      [[ ${stem##*/} == *_* ]] || break
      stem=${stem%_*}
    done
  done
done <"$layers"

# holders FILE: the targets FILE belongs to (empty for none).
holders() {
  local file=$1
  if [ -n "${built_by[$file]:-}" ]; then
    echo "${built_by[$file]}"
  elif [ -n "${twin_of[${file%.*}]:-}" ]; then
    echo "${twin_of[${file%.*}]}"
  elif compgen -G "${file%.*}.cpp" >/dev/null || compgen -G "${file%.*}_*.cpp" >/dev/null; then
    echo elsewhere  # its .cpp is left out of this build: so is the header
  else
    echo "${folder_of[${file%/*}]:-}"
  fi
}

# The files to check: every source a target builds, and every header in their folders.
mapfile -t files < <(
  printf '%s\n' "${!built_by[@]}"
  for folder in "${!folder_of[@]}"; do
    find "$folder" -maxdepth 1 -name '*.h'
  done | sed 's#^\./##'
)
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)

declare -A holders_of
status=0
fault() {
  echo "$1"
  status=1
}
for file in "${files[@]}"; do
  targets=$(holders "$file")
  [[ -n $targets && $targets != elsewhere ]] || continue
  while IFS=: read -r line text; do
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([<\"])([^\">]+) ]] || continue
    quote=${BASH_REMATCH[1]}
    header=${BASH_REMATCH[2]}
    if [[ $header == CLI/* && $cli_readers != *" $file "* ]]; then
      fault "$file:$line: CLI11 is read in the command line files alone:$cli_readers$header"
    fi
    for target in $targets; do
      pattern=${banned[$target]:-}
      if [ -n "$pattern" ] && [ "$quote" = "<" ] && [[ $header =~ ^($pattern) ]]; then
        fault "$file:$line: $target may not include <$header>"
      fi
    done
    [[ $quote == '"' && -f $header ]] || continue
    if [ -z "${holders_of[$header]+set}" ]; then holders_of[$header]=$(holders "$header"); fi
    # A header of another build's library (the page's, the window's in a build without it)
    # is included under that build's condition, and checked where it is built.
    [ "${holders_of[$header]}" != elsewhere ] || continue
    if [ -z "${holders_of[$header]}" ]; then
      fault "$file:$line: no library of this build holds $header"
      continue
    fi
    # A source is compiled by each of its targets, and each must see the header; a header
    # is fine when one of its targets does.
    blind=""
    seen_by_one=0
    for target in $targets; do
      ok=0
      for holder in ${holders_of[$header]}; do
        if [[ ${sees[$target]} == *" $holder "* ]]; then ok=1; break; fi
      done
      if [ $ok -eq 0 ]; then blind+=" $target"; else seen_by_one=1; fi
    done
    if [ -n "$blind" ] && { [ -n "${built_by[$file]:-}" ] || [ $seen_by_one -eq 0 ]; }; then
      fault "$file:$line:$blind include$( [[ $blind == *" "*" "* ]] || echo s) $header (of$(
        tr ' ' '\n' <<<"${holders_of[$header]}" | sort -u | tr '\n' ' ' | sed 's/ $//')), not linked"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done

if [ "$status" -eq 0 ]; then echo "layers: every include goes downward"; fi
exit "$status"

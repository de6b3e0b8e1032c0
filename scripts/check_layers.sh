#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that links and includes go only downward through the layers, as each library's
# may-use list says and as the build links them.
#
# The build writes LAYERS (CMakeLists.txt, scripts/layers.cmake): each library or program,
# what it sees (what it links, and what those link for it), its sources, our libraries it
# links, and its may-use list (caza_layer, beside its add_library; - for a program without
# one). A library's list allows what it names and, in turn, what each of those allows; the
# outside headers it names by kind (below) are its own alone.
#
# A link to one of our libraries that the list does not allow is a fault. A file belongs to
# the targets that build it; a header to those that name it or build its .cpp (name.cpp, or
# name_*.cpp for a system's twin) and, failing that, to those that build a source in its
# folder. An #include "..." of one of our files is a fault unless a target of the including
# file holds it, or both may use and sees one that does; so is a header that no library
# holds at all. A file no target of this build compiles (the page's, in a native build; a
# system's twin), and an include of its header, are the business of the build that does:
# the page's build and the Windows build run this check too.
#
# An outside header (the system's, X11, SDL, JSON, PNG, CLI11, emscripten) is a fault in a
# target whose list does not name its kind; only each program's command line file
# (host/desktop/command_line.cpp, hall/command_line.cpp,
# hall/bench/bench_command_line.cpp) includes CLI11.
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

# The outside headers by kind, as may-use lists name them; X11 is looked for before the
# system's.
kinds=(X11 system SDL JSON libpng CLI11 emscripten)
declare -A kind_pattern=(
  [X11]='X11/'
  [system]='unistd\.h|sys/|signal\.h|windows\.h|winsock|io\.h|shlobj\.h|shellapi\.h|knownfolders\.h|fcntl\.h|dirent\.h|dlfcn\.h|pthread\.h|termios\.h|libintl\.h|langinfo\.h'
  [SDL]='SDL'
  [JSON]='nlohmann/'
  [libpng]='png\.h'
  [CLI11]='CLI/'
  [emscripten]='emscripten'
)
# kind_of HEADER: the kind of an outside header (empty for the standard library's and any
# other).
kind_of() {
  local kind
  for kind in "${kinds[@]}"; do
    if [[ $1 =~ ^(${kind_pattern[$kind]}) ]]; then
      echo "$kind"
      return
    fi
  done
}
cli_readers=" host/desktop/command_line.cpp hall/command_line.cpp hall/bench/bench_command_line.cpp "

# built_by: a source's targets; twin_of: a header's, by the sources named after it
# (folder/stem, for stem.cpp and stem_*.cpp); folder_of: a folder's, but for a target that
# names headers of that folder among its sources: it holds those alone (the settings, in
# the presentation's folder, hold none of its other headers).
declare -A sees built_by twin_of folder_of names_headers links_of listed
while IFS='|' read -r target seen sources linked may_use; do
  [[ $target == \#* ]] && continue
  sees[$target]=" $target $seen "
  links_of[$target]=$linked
  [ "$may_use" = - ] || listed[$target]=" $may_use "
  for source in $sources; do
    [[ $source == *.h ]] && names_headers["$target ${source%/*}"]=1
  done
  for source in $sources; do
    built_by[$source]+=" $target"
    if [ -z "${names_headers["$target ${source%/*}"]:-}" ]; then
      folder_of[${source%/*}]+=" $target"
    fi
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

# allows: what a target with a list may use of ours (itself, what it names, and what each of
# those allows in turn); outside: the kinds of outside header it names.
declare -A allows outside
for target in "${!listed[@]}"; do
  reached=" $target "
  queue=(${listed[$target]})
  while [ ${#queue[@]} -gt 0 ]; do
    name=${queue[0]}
    queue=("${queue[@]:1}")
    [ -z "${kind_pattern[$name]+set}" ] || continue
    [[ $reached == *" $name "* ]] && continue
    reached+="$name "
    [ -z "${listed[$name]+set}" ] || queue+=(${listed[$name]})
  done
  allows[$target]=$reached
  for name in ${listed[$target]}; do
    [ -z "${kind_pattern[$name]+set}" ] || outside[$target]+=" $name "
  done
done

# Each link to one of our libraries, against the linking target's list.
for target in "${!listed[@]}"; do
  for library in ${links_of[$target]}; do
    if [[ ${allows[$target]} != *" $library "* ]]; then
      fault "$target links $library, which its may-use list does not allow"
    fi
  done
done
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
    if [ "$quote" = "<" ]; then
      kind=$(kind_of "$header")
      for target in $targets; do
        if [ -n "$kind" ] && [ -n "${listed[$target]+set}" ] &&
          [[ ${outside[$target]:-} != *" $kind "* ]]; then
          fault "$file:$line: $target may not include <$header> (its may-use list has no $kind)"
        fi
      done
    fi
    [[ $quote == '"' && -f $header ]] || continue
    if [ -z "${holders_of[$header]+set}" ]; then holders_of[$header]=$(holders "$header"); fi
    # A header of another build's library (the page's, the window's in a build without it)
    # is included under that build's condition, and checked where it is built.
    [ "${holders_of[$header]}" != elsewhere ] || continue
    if [ -z "${holders_of[$header]}" ]; then
      fault "$file:$line: no library of this build holds $header"
      continue
    fi
    # A source is compiled by each of its targets, and each must see the header and, where
    # it has a list, be allowed it; a header is fine when one of its targets is.
    blind=""
    barred=""
    fine_for_one=0
    for target in $targets; do
      seen=0
      allowed=0
      for holder in ${holders_of[$header]}; do
        [[ ${sees[$target]} == *" $holder "* ]] && seen=1
        if [ -z "${listed[$target]+set}" ] || [[ ${allows[$target]} == *" $holder "* ]]; then
          allowed=1
        fi
      done
      if [ $seen -eq 0 ]; then
        blind+=" $target"
      elif [ $allowed -eq 0 ]; then
        barred+=" $target"
      else
        fine_for_one=1
      fi
    done
    if [ -n "$blind$barred" ] && { [ -n "${built_by[$file]:-}" ] || [ $fine_for_one -eq 0 ]; }; then
      of=$(tr ' ' '\n' <<<"${holders_of[$header]}" | sort -u | tr '\n' ' ' | sed 's/ $//')
      if [ -n "$blind" ]; then
        fault "$file:$line:$blind include$( [[ $blind == *" "*" "* ]] || echo s) $header (of$of), not linked"
      fi
      if [ -n "$barred" ]; then
        fault "$file:$line:$barred may not use $header (of$of): not in its may-use list"
      fi
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done

if [ "$status" -eq 0 ]; then echo "layers: every link and include goes downward"; fi
exit "$status"

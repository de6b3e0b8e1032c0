#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows version with Debian's MinGW-w64 (posix threads) and packs it:
#   scripts/windows_build.sh [BUILD-DIR]      (default build-windows)
# gives BUILD-DIR/caza.exe, its data files and BUILD-DIR/caza-VERSION-windows-x64.zip.
#
# SDL2, libpng and zlib are built, static, from Debian's own source packages (fetched with
# `apt-get source` through a private apt configuration: the system's apt setup is left as
# it is). They are kept in ${CAZA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-~/.cache}/caza-windows},
# one folder per set of source versions and compiler, so that later runs only build the
# game. nlohmann-json and CLI11 are headers, taken from the system's packages.
#
# Exits with status 77 (and says why) where the cross toolchain is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=$(realpath -m "${1:-build-windows}")
host=x86_64-w64-mingw32
jobs=${CAZA_JOBS:-6}

for tool in $host-gcc-posix $host-g++-posix $host-windres $host-ar; do
  if ! command -v "$tool" >/dev/null; then
    echo "Windows build skipped: $tool is missing (Debian: g++-mingw-w64-x86-64-posix)."
    exit 77
  fi
done
for header in nlohmann/json.hpp CLI/CLI.hpp; do
  if [ ! -f "/usr/include/$header" ]; then
    echo "Windows build skipped: /usr/include/$header is missing."
    exit 77
  fi
done

# ---- the libraries, from Debian's sources, cached by version ----------------------------
# The source packages and the binary packages that carry their versions on this system.
source_packages=(libsdl2 libpng1.6 zlib)
version_packages=(libsdl2-dev libpng-dev zlib1g-dev)
# Bumped when the recipes below change, so that the cache is built again.
recipe=1

candidate_version() {
  apt-cache show --no-all-versions "$1" 2>/dev/null | sed -n 's/^Version: //p' | head -n1
}

key="recipe$recipe-gcc$($host-gcc-posix -dumpfullversion)"
declare -A versions
for i in "${!source_packages[@]}"; do
  v=$(candidate_version "${version_packages[$i]}")
  if [ -z "$v" ]; then
    echo "Windows build: apt knows no version of ${version_packages[$i]}." >&2
    exit 1
  fi
  versions[${source_packages[$i]}]=$v
  key+="-${source_packages[$i]}_${v//:/%}"
done
cache_root=${CAZA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/caza-windows}
prefix=$cache_root/$key

# Writes a private apt configuration whose sources are the system's, as deb-src lines.
private_apt_setup() {
  local apt_dir=$1
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f" >"$apt_dir/parts/$(basename "$f" .list).list"
  done
}

build_libraries() {
  local work
  work=$(mktemp -d "$cache_root/work.XXXXXX")
  # A build that fails leaves nothing half made in the cache.
  trap "rm -rf '$work'" EXIT
  local apt_dir=$work/apt
  private_apt_setup "$apt_dir"
  local options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/parts"
                 -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
                 -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User=root)
  local apt=(apt-get -q "${options[@]}") apt_cache=(apt-cache "${options[@]}")
  echo "Fetching the sources of ${source_packages[*]}"
  "${apt[@]}" update >"$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log"; exit 1; }
  local stage=$work/prefix
  mkdir -p "$work/src" "$stage/include" "$stage/lib" "$stage/licences"
  : >"$stage/sources.txt"
  local pkg version fetched
  for pkg in "${source_packages[@]}"; do
    # The system's own version first; a mirror without its files gives the next one it has.
    fetched=
    for version in "${versions[$pkg]}" $("${apt_cache[@]}" showsrc "$pkg" |
                                         sed -n 's/^Version: //p' | sort -rV); do
      rm -rf "$work/src/$pkg"
      mkdir -p "$work/src/$pkg"
      if (cd "$work/src/$pkg" && "${apt[@]}" source "$pkg=$version") >>"$work/source.log" 2>&1; then
        fetched=$version
        break
      fi
    done
    [ -n "$fetched" ] || { cat "$work/source.log"; exit 1; }
    echo "$pkg $fetched" >>"$stage/sources.txt"
  done
  local src
  # zlib: the library's own C files, compiled and archived (Debian's source has no Windows
  # makefile).
  src=$(find "$work/src" -mindepth 2 -maxdepth 2 -type d -path '*/zlib/zlib-*' | head -n1)
  echo "Building zlib"
  (cd "$src" && mkdir -p mingw && cd mingw &&
   for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
            inftrees trees uncompr zutil; do
     $host-gcc-posix -O2 -I.. -c "../$c.c" -o "$c.o" || exit 1
   done && $host-ar rcs "$stage/lib/libz.a" ./*.o) >"$work/zlib.log" 2>&1 ||
    { tail -30 "$work/zlib.log"; exit 1; }
  cp "$src/zlib.h" "$src/zconf.h" "$stage/include/"
  cp "$src/debian/copyright" "$stage/licences/zlib.txt"
  # libpng, static, on that zlib.
  src=$(find "$work/src" -mindepth 2 -maxdepth 2 -type d -path '*/libpng1.6/libpng1.6-*' | head -n1)
  echo "Building libpng"
  (cd "$src" && ./configure --host=$host --prefix="$stage" --disable-shared --enable-static \
     CC=$host-gcc-posix CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib" &&
   make -j"$jobs" && make install) >"$work/libpng.log" 2>&1 || { tail -30 "$work/libpng.log"; exit 1; }
  cp "$src/LICENSE" "$stage/licences/libpng.txt"
  # SDL2, static, with its Windows video, audio (WASAPI, DirectSound) and game controllers.
  src=$(find "$work/src" -mindepth 2 -maxdepth 2 -type d -path '*/libsdl2/libsdl2-*' | head -n1)
  echo "Building SDL2"
  (cd "$src" && ./configure --host=$host --prefix="$stage" --disable-shared --enable-static \
     CC=$host-gcc-posix CXX=$host-g++-posix &&
   make -j"$jobs" && make install) >"$work/sdl2.log" 2>&1 || { tail -30 "$work/sdl2.log"; exit 1; }
  cp "$src/LICENSE.txt" "$stage/licences/SDL2.txt"
  # The header libraries, with their CMake packages (which find their headers beside them).
  cp -r /usr/include/nlohmann /usr/include/CLI "$stage/include/"
  mkdir -p "$stage/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$stage/share/cmake/"
  cp /usr/share/doc/nlohmann-json3-dev/copyright "$stage/licences/nlohmann-json.txt"
  cp /usr/share/doc/libcli11-dev/copyright "$stage/licences/CLI11.txt"
  # The compiler's own run-time parts linked into the program.
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime.txt" 2>/dev/null ||
    true
  cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64.txt" 2>/dev/null || true
  # The libraries' own descriptions name the folder they were installed in: the cache's.
  grep -rlIF "$stage" "$stage" | xargs -r sed -i "s|$stage|$prefix|g"
  printf '%s\n' "$key" >"$stage/versions.txt"
  rm -rf "$prefix"
  mv "$stage" "$prefix"
  rm -rf "$work"
  trap - EXIT
}

mkdir -p "$cache_root"
if [ -f "$prefix/versions.txt" ]; then
  echo "Libraries from the cache: $prefix"
else
  build_libraries
fi

# ---- the game ---------------------------------------------------------------------------
toolchain=$build_dir/toolchain.cmake
mkdir -p "$build_dir"
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH "$prefix" /usr/$host)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
# The data-file builders run here, so they come from a native build of the same sources.
native_dir=$build_dir/native-tools
cmake -S "$source_dir" -B "$native_dir" -DCMAKE_BUILD_TYPE=Release -DCAZA_TESTS=OFF \
  -DCAZA_WINDOW=OFF >/dev/null
cmake --build "$native_dir" -j"$jobs" --target make_dedo make_teclaint make_icons pack_ico >/dev/null

PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR= \
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCAZA_TESTS=OFF -DCAZA_HOST_TOOLS_DIR="$native_dir" \
  -DCAZA_WINDOWS_LICENCES="$prefix/licences" -DCAZA_WINDOWS_SOURCES="$prefix/sources.txt" >/dev/null
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig cmake --build "$build_dir" -j"$jobs"
# The Windows twins keep to the layers as this build links them.
bash "$source_dir/scripts/check_layers.sh" "$source_dir" "$build_dir/layers.txt"
cmake --build "$build_dir" --target windows_zip

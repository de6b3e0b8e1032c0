# SPDX-License-Identifier: GPL-3.0-or-later
# What the build needs, and making sure it is there. Sourced by play.sh, web.sh and test.sh.
#
# caza_install_dependencies [--tests] [--web]
#   On Debian or Ubuntu (apt-get and dpkg), installs the packages that are missing, using
#   sudo when not run as root (without sudo, it says in one line what to install and
#   fails). Elsewhere, checks that the tools and libraries are present and goes on if they
#   are; if not, names what is missing and the packages that bring it on Debian, Fedora and
#   Arch, and fails. --tests adds what the tests need besides, and --web what the browser
#   version needs.

# gettext compiles the messages' translations (msgfmt) and checks them (xgettext, msgcmp);
# cpp-httplib, SQLite and OpenSSL (its SHA-256) build caza-hall, which is left out where
# they are missing; libpqxx gives it its PostgreSQL store (SQLite's alone without it); libcurl
# sends a finished championship to a hall (caza is built without that where it is missing).
caza_debian_packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev nlohmann-json3-dev
                      libcli11-dev libgtest-dev gettext libcpp-httplib-dev libsqlite3-dev
                      libssl-dev libpqxx-dev libcurl4-openssl-dev)
caza_fedora_packages=(gcc-c++ cmake make pkgconf-pkg-config SDL2-devel libpng-devel json-devel
                      cli11-devel gtest-devel gettext cpp-httplib-devel sqlite-devel
                      openssl-devel libpqxx-devel libcurl-devel)
caza_arch_packages=(gcc cmake make pkgconf sdl2 libpng nlohmann-json cli11 gtest gettext
                    cpp-httplib sqlite openssl libpqxx curl)
# The tests check the desktop entry, the AppStream metadata and the manual page with these
# tools, and on Debian make the .deb and run lintian on it, and build the Debian source
# package (debhelper, build-essential); clang and its libFuzzer runtime (libclang-rt-dev:
# that of the release's own clang, whichever version it is) build the fuzz targets, and a
# virtual X server with xdotool runs the window tests, with openbox to frame the window and
# the X tools xprop and xwininfo to measure it; the MinGW-w64 cross compiler and Wine build
# and test the Windows version (zip packs it and unzip reads it back; ImageMagick compares
# its window with the headless picture); caza-hall's tests start a PostgreSQL server of
# their own (initdb, postgres), and the hall's installed-package test sends it a recording
# with curl. Each is skipped, saying so, where it is missing.
caza_debian_test_packages=(appstream desktop-file-utils groff-base lintian dpkg-dev file
                           debhelper build-essential clang libclang-rt-dev xvfb xdotool
                           openbox x11-utils g++-mingw-w64-x86-64-posix wine64 imagemagick
                           zip unzip postgresql curl)
caza_fedora_test_packages=(appstream desktop-file-utils groff-base clang compiler-rt
                           xorg-x11-server-Xvfb xdotool openbox xprop xwininfo
                           postgresql-server)
caza_arch_test_packages=(appstream desktop-file-utils groff clang compiler-rt xorg-server-xvfb
                         xdotool openbox xorg-xprop xorg-xwininfo postgresql)

# caza_install_dependencies [--tests] [--web] [DEBIAN-PACKAGE...]: the extra packages are
# Debian's names of what a caller needs besides.
caza_install_dependencies() {
  local tests=0 web=0
  while [ $# -gt 0 ]; do
    case $1 in
      --tests) tests=1 ;;
      --web) web=1 ;;
      *) break ;;
    esac
    shift
  done
  local extra=("$@")
  [ "$web" -eq 1 ] && extra+=("${caza_debian_web_packages[@]}")
  if command -v apt-get >/dev/null && command -v dpkg-query >/dev/null; then
    caza_install_debian_packages "$tests" "${extra[@]}" || return 1
  else
    caza_check_dependencies "$tests" || return 1
  fi
  [ "$web" -eq 0 ] || caza_check_web_dependencies
}

caza_debian_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

caza_install_debian_packages() {
  local tests=$1
  shift
  local required=("${caza_debian_packages[@]}" "$@") optional=()
  [ "$tests" -eq 1 ] && optional=("${caza_debian_test_packages[@]}")
  local missing=() p
  for p in "${required[@]}" "${optional[@]}"; do
    caza_debian_installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing packages; as root, run: apt-get install ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
  # A test tool that this release does not offer only skips its tests, saying so.
  local offered=()
  for p in "${missing[@]}"; do
    if printf '%s\n' "${optional[@]}" | grep -qxF "$p" &&
       ! apt-cache show --no-all-versions "$p" >/dev/null 2>&1; then
      echo "Not offered by this system, its tests will be skipped: $p"
    else
      offered+=("$p")
    fi
  done
  [ ${#offered[@]} -eq 0 ] && return 0
  echo "Installing: ${offered[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${offered[@]}"
}

# Looks for each tool and library itself, as the build will: commands on the PATH,
# pkg-config modules, and the headers of the header-only libraries.
caza_check_dependencies() {
  local missing=() cxx="${CXX:-c++}"
  local tool
  for tool in cmake make pkg-config msgfmt; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if ! command -v "$cxx" >/dev/null; then
    missing+=("a C++ compiler ($cxx)")
  else
    local header
    for header in nlohmann/json.hpp CLI/CLI.hpp gtest/gtest.h; do
      printf '#include <%s>\n' "$header" | "$cxx" -std=c++20 -fsyntax-only -x c++ - 2>/dev/null ||
        missing+=("<$header>")
    done
  fi
  if command -v pkg-config >/dev/null; then
    local module
    for module in sdl2 libpng gtest; do
      pkg-config --exists "$module" || missing+=("pkg-config module $module")
    done
  fi
  if [ "$1" -eq 1 ]; then
    for tool in appstreamcli desktop-file-validate groff; do
      command -v "$tool" >/dev/null || missing+=("$tool")
    done
  fi
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Missing: $(IFS=,; echo "${missing[*]}" | sed 's/,/, /g')" >&2
  echo "The build needs these packages (no apt-get here to install them):" >&2
  local debian=("${caza_debian_packages[@]}") fedora=("${caza_fedora_packages[@]}")
  local arch=("${caza_arch_packages[@]}")
  if [ "$1" -eq 1 ]; then
    debian+=("${caza_debian_test_packages[@]}")
    fedora+=("${caza_fedora_test_packages[@]}")
    arch+=("${caza_arch_test_packages[@]}")
  fi
  echo "  Debian, Ubuntu: apt-get install ${debian[*]}" >&2
  echo "  Fedora:         dnf install ${fedora[*]}" >&2
  echo "  Arch:           pacman -S ${arch[*]}" >&2
  return 1
}

# What the browser version needs besides: emscripten to build it, chromium to test it, and
# npm for the test driver (a node that came with its own npm is kept as it is); brotli, where
# there is one, for the site's precompressed copies (gzip's are made anyway).
caza_debian_web_packages=(emscripten chromium brotli)
command -v npm >/dev/null || caza_debian_web_packages+=(npm)

# The page tests' driver (playwright-core) in tests/web/node_modules, exactly as the lock file
# pins it. Run from the top of the sources.
caza_install_web_test_driver() {
  if [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
    echo "Installing the page tests' driver (npm ci in tests/web)"
    (cd tests/web && npm ci --no-audit --no-fund)
  fi
}

# Off Debian nothing installs them: says what is missing.
caza_check_web_dependencies() {
  local tool missing=()
  for tool in emcc node npm chromium; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "The browser version needs: ${missing[*]} (Debian: emscripten chromium nodejs npm;" \
       "Fedora: emscripten chromium nodejs npm; Arch: emscripten chromium nodejs npm)" >&2
  return 1
}

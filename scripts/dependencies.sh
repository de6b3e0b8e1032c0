# Installs the Debian packages the build needs, those that are missing only.
# Sourced by play.sh and test.sh; uses sudo when not run as root.
caza_install_dependencies() {
  local packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev nlohmann-json3-dev
                  libcli11-dev libgtest-dev "$@")
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What the browser version needs besides: emscripten to build it, chromium to test it, and
# npm for the test driver (a node that came with its own npm is kept as it is).
caza_install_web_dependencies() {
  local extra=(emscripten chromium)
  command -v npm >/dev/null || extra+=(npm)
  caza_install_dependencies "${extra[@]}"
}

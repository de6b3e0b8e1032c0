# Installs the Debian packages the build needs, those that are missing only.
# Sourced by play.sh and test.sh; uses sudo when not run as root.

# What the tests need besides: clang and its libFuzzer runtime for the fuzz targets, a
# virtual X server and xdotool for the window tests.
caza_test_packages=(clang libclang-rt-14-dev xvfb xdotool)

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

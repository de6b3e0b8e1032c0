#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's test command on a truly fresh machine: a minimal Debian made with debootstrap
# in FOLDER, where a new user installs git, clones these sources and runs ./test.sh, as
# root. Prints how long it took, the Node it ran with, and what the run left in the fresh
# root's /tmp (nothing, or Xvfb's empty .X11-unix). The machines the tests usually run on
# have installed by hand what a fresh one lacks: this is the measure.
#
#   sudo scripts/fresh_machine_test.sh [-s SUITE] FOLDER     (default SUITE: bookworm)
#
# Needs root and debootstrap (Debian: debootstrap). FOLDER is made anew; the sources are
# bound into it read-only and cloned from there, so commit what is to be tested. Where this
# machine trusts extra certificate authorities for node (NODE_EXTRA_CA_CERTS, as behind a
# TLS proxy), the fresh root is given the same, or npm could not reach its registry.
set -euo pipefail
suite=bookworm
while getopts s: opt; do
  case $opt in
    s) suite=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
root=${1:?usage: fresh_machine_test.sh [-s SUITE] FOLDER}
sources=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "fresh_machine_test.sh: run it as root" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "fresh_machine_test.sh: needs debootstrap" >&2; exit 1; }

mounts=(proc sys dev dev/shm src)
unmount() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    mountpoint -q "$root/${mounts[i]}" && umount -R "$root/${mounts[i]}"
  done
  return 0
}
trap unmount EXIT

[ -e "$root" ] && { unmount; rm -rf "$root"; }
debootstrap --variant=minbase "$suite" "$root" >"$root.debootstrap.log" 2>&1 ||
  { tail "$root.debootstrap.log" >&2; exit 1; }
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/dev/shm"
mkdir -p "$root/src"
mount --bind -o ro "$sources" "$root/src"
cp /etc/resolv.conf "$root/etc/resolv.conf"
environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
  mkdir -p "$root/etc/ssl"
  cp "$NODE_EXTRA_CA_CERTS" "$root/etc/ssl/extra-authorities.crt"
  environment+=(NODE_EXTRA_CA_CERTS=/etc/ssl/extra-authorities.crt)
fi

# What a new user does: git first, then the README's command.
chroot "$root" /usr/bin/env -i "${environment[@]}" bash -c '
  set -e
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/root/git-install.log 2>&1
  apt-get install -y -q git ca-certificates >>/root/git-install.log 2>&1
  git clone -q /src /root/caza
  cd /root/caza
  echo "Testing $(git log --oneline -1)"
  start=$(date +%s)
  status=0
  ./test.sh >/root/test.log 2>&1 || status=$?
  echo "./test.sh: status $status in $(( $(date +%s) - start )) s, node $(node --version 2>&1)"
  echo "Left in /tmp: $(ls -A /tmp | tr "\n" " ")"
  tail -n 3 /root/test.log
  exit $status'

#!/usr/bin/env bash
# Makes sure Debian packages are installed: the ones named as arguments, else those the desktop
# build needs. As root it installs what is missing; as any other user it prints the one apt-get
# line and stops.
#   scripts/deps.sh [PACKAGE...]
set -euo pipefail

PACKAGES=(cmake g++ make pkg-config ccache libsdl2-dev libgles-dev libegl-dev libopenal-dev libstb-dev
          fonts-dejavu-core libgtest-dev libbenchmark-dev libbox2d-dev xvfb xauth)
if [ $# -gt 0 ]; then PACKAGES=("$@"); fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages. Run this once, then try again:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -q "${missing[@]}" >/dev/null 2>&1 || { apt-get update -q >/dev/null && apt-get install -y -q "${missing[@]}" >/dev/null; }

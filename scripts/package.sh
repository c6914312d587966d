#!/usr/bin/env bash
# Makes the Debian package: a fresh Release build in build-release/ (or $SA_BUILD_DIR), then
# CPack. Prints the .deb's path as the last line.
#   scripts/package.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
# dpkg-shlibdeps (dpkg-dev) and file work out which library packages the game needs.
"$root/scripts/deps.sh" dpkg-dev file
dir="${SA_BUILD_DIR:-$root/build-release}"
rm -rf "$dir"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
# Progress goes to stderr, so the last line of stdout is the package alone.
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$dir" -j"$jobs" --target snake-arena sa_icons >&2
(cd "$dir" && cpack -G DEB >&2)
ls "$dir"/snake-arena_*.deb

#!/usr/bin/env bash
# Builds the browser version into build-web/ (or $SA_WEB_BUILD_DIR), which is then the whole site:
# game.js, game.wasm, game.data and the page from web/. Ends by printing the command that serves it.
# As root it installs the Debian packages it needs; as any other user it prints the apt-get line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${SA_WEB_BUILD_DIR:-$root/build-web}"
port="${SA_WEB_PORT:-8080}"

"$root/scripts/deps.sh" emscripten cmake make python3 fonts-dejavu-core libstb-dev

# Debian's emscripten optimises with node modules it finds only through NODE_PATH.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
[ "$jobs" -gt 8 ] && jobs=8
emcmake cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSA_WERROR=ON >/dev/null
cmake --build "$dir" -j"$jobs"

# The page: everything in web/ as it is, beside the game's files. The browser test and the frame
# timings (web/bench/, which scripts/web-bench.sh sets up in bench/) are not part of the site.
if [ -d "$root/web" ]; then
  (cd "$root/web" && find . -type f ! -path './test/*' ! -path './bench/*' ! -path './node_modules/*' -print0 |
    while IFS= read -r -d '' f; do mkdir -p "$dir/$(dirname "$f")" && cp "$f" "$dir/$f"; done)
else
  echo "warning: there is no web/ folder yet, so build-web/ has the game but no page" >&2
fi

total=0
for f in game.wasm game.js game.data; do
  size="$(gzip -9c "$dir/$f" | wc -c)"
  total=$((total + size))
  printf '%-10s %8d bytes compressed\n' "$f" "$size"
done
printf 'download   %8d bytes compressed (gzip -9)\n' "$total"
echo
echo "Serve it with:"
echo "  python3 -m http.server $port --bind 127.0.0.1 --directory $dir"

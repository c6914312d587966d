# Sourced by the scripts that drive headless Chromium: installs chromium, Node.js and npm when
# missing, and the pinned playwright-core of web/test/package-lock.json, again only when the lock
# changes. Needs $root (the checkout) set by the caller.
need_packages=()
command -v chromium >/dev/null 2>&1 || need_packages+=(chromium)
command -v node >/dev/null 2>&1 || need_packages+=(nodejs)
command -v npm >/dev/null 2>&1 || need_packages+=(npm)
if [ ${#need_packages[@]} -gt 0 ]; then "$root/scripts/deps.sh" "${need_packages[@]}"; fi

browser_tests="$root/web/test"
stamp="$browser_tests/node_modules/.installed-lock"
if ! cmp -s "$browser_tests/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$browser_tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$browser_tests/package-lock.json" "$stamp"
fi

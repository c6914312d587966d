#!/usr/bin/env bash
# Plays the browser build in Chromium on a phone's screen, by touch (web/test/browser_test.js).
# Installs what it needs on a fresh machine: Debian's chromium (and node/npm when missing) as root,
# playwright-core from npm into web/test/node_modules. Builds the site with ./scripts/web.sh,
# unless SA_WEB_SITE names a site already built. Ends with "N passed, N failed".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tests="$root/web/test"

need_packages=()
command -v chromium >/dev/null 2>&1 || need_packages+=(chromium)
command -v node >/dev/null 2>&1 || need_packages+=(nodejs)
command -v npm >/dev/null 2>&1 || need_packages+=(npm)
if [ ${#need_packages[@]} -gt 0 ]; then "$root/scripts/deps.sh" "${need_packages[@]}"; fi

# The pinned playwright-core of package-lock.json; reinstalled only when the lock changes.
stamp="$tests/node_modules/.installed-lock"
if ! cmp -s "$tests/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$tests/package-lock.json" "$stamp"
fi

site="${SA_WEB_SITE:-}"
if [ -z "$site" ]; then
  if [ ! -x "$root/scripts/web.sh" ]; then
    echo "web-test: scripts/web.sh is not here to build the site; set SA_WEB_SITE to a built one" >&2
    echo "0 passed, 1 failed"
    exit 1
  fi
  "$root/scripts/web.sh"
  site="$root/build-web"
fi

cd "$tests"
exec node browser_test.js "$site"

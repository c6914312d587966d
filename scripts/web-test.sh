#!/usr/bin/env bash
# Plays the browser build in Chromium on a phone's screen, by touch (web/test/browser_test.js).
# Installs what it needs on a fresh machine: Debian's chromium (and node/npm when missing) as root,
# playwright-core from npm into web/test/node_modules. Builds the site with ./scripts/web.sh,
# unless SA_WEB_SITE names a site already built. Ends with "N passed, N failed".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tests="$root/web/test"

# shellcheck source=scripts/browser-tools.sh
. "$root/scripts/browser-tools.sh"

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

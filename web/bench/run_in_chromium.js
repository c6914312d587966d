// Opens the frame-timing page (index.html here, with scenarios.js beside it in SITE_DIR) in
// headless Chromium once per scenario, each in a fresh page, and prints the JSON lines the runner
// printed there, one per round. Uses the playwright-core that scripts/web-test.sh installs into
// web/test/.
//
//   node run_in_chromium.js SITE_DIR SCENARIO[:FRAMES[:ROUNDS]]...
//
// The pages are served cross-origin isolated, which gives performance.now() (and so the runner's
// steady clock) its fine resolution instead of the coarse one of an ordinary page.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const {chromium} = require(path.join(__dirname, '..', 'test', 'node_modules', 'playwright-core'));

const CHROMIUM = process.env.SA_CHROMIUM || '/usr/bin/chromium';
const RUN_TIMEOUT_MS = 15 * 60 * 1000;  // the long match grows its field for a while first
const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let pathname = new URL(req.url, 'http://127.0.0.1').pathname;
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.join(base, path.normalize(decodeURIComponent(pathname)));
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'Content-Type': MIME_TYPES[path.extname(file)] || 'application/octet-stream',
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function runScenario(browser, url, scenario, frames, rounds) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const pageErrors = [];
  page.on('pageerror', (e) => pageErrors.push(e.message));
  const query = `?scenario=${encodeURIComponent(scenario)}` + (frames ? `&frames=${encodeURIComponent(frames)}` : '') +
      (rounds ? `&rounds=${encodeURIComponent(rounds)}` : '');
  try {
    await page.goto(url + query, {waitUntil: 'load'});
    await page.waitForFunction(() => window.benchRun && window.benchRun.done, null,
        {timeout: RUN_TIMEOUT_MS, polling: 1000});
    const run = await page.evaluate(() => window.benchRun);
    if (run.error || run.results.length === 0) {
      throw new Error(`${scenario}: ${run.error || 'no result'}\n${run.output.slice(-10).join('\n')}\n${pageErrors.join('\n')}`);
    }
    if (!run.output.some((l) => l.includes('crossOriginIsolated: true'))) {
      console.error(`warning: ${scenario} ran without cross-origin isolation, so its clock is coarse`);
    }
    return run.results;
  } finally {
    await context.close();
  }
}

async function main() {
  const [site, ...scenarios] = process.argv.slice(2);
  if (!site || scenarios.length === 0) {
    console.error('usage: node run_in_chromium.js SITE_DIR SCENARIO[:FRAMES[:ROUNDS]]...');
    return 2;
  }
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // SA_BENCH_CHROMIUM_ARGS adds switches, e.g. --js-flags=--no-liftoff to see what tiering costs.
  const extraArgs = (process.env.SA_BENCH_CHROMIUM_ARGS || '').split(' ').filter(Boolean);
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--mute-audio', ...extraArgs],
  });
  try {
    for (const spec of scenarios) {
      const [scenario, frames, rounds] = spec.split(':');
      for (const result of await runScenario(browser, url, scenario, frames, rounds)) console.log(JSON.stringify(result));
    }
  } finally {
    await browser.close();
    server.close();
  }
  return 0;
}

main().then((code) => process.exit(code), (error) => {
  console.error(String(error && error.stack || error));
  process.exit(1);
});

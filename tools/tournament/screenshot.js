// Opens the tournament page in headless Chromium, waits for its plots and writes a screenshot of
// the whole page, or of one plot's card with --plot CANVAS_ID. Uses the playwright-core that the
// browser tests install (scripts/web-test.sh, web/test/node_modules).
//   node screenshot.js PAGE.html OUT.png [--plot ID] [--width PX] [--scale N]
'use strict';
const path = require('path');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args.splice(i, 2)[1] : fallback;
};
const plot = option('--plot', '');
const width = Number(option('--width', '1280'));
const scale = Number(option('--scale', '1'));
const [pagePath, outPath] = args;
if (!pagePath || !outPath || !(width > 0) || !(scale > 0)) {
  console.error('usage: node screenshot.js PAGE.html OUT.png [--plot ID] [--width PX] [--scale N]');
  process.exit(2);
}

let chromium;
try {
  ({ chromium } = require(path.join(__dirname, '..', '..', 'web', 'test', 'node_modules', 'playwright-core')));
} catch {
  console.error('screenshot: playwright-core is missing; install it with: (cd web/test && npm ci)');
  process.exit(1);
}

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    const page = await browser.newPage({ viewport: { width, height: 900 }, deviceScaleFactor: scale });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto('file://' + path.resolve(pagePath));
    await page.waitForFunction(() => window.plotsReady === true, null, { timeout: 15000 });
    if (errors.length) throw new Error('the page failed: ' + errors.join('; '));
    if (plot) await page.locator(`#${plot}`).locator('xpath=ancestor::section').screenshot({ path: outPath });
    else await page.screenshot({ path: outPath, fullPage: true });
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error('screenshot: ' + e.message);
  process.exit(1);
});

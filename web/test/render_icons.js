// Renders the hand-drawn icon (../icons/icon.svg) into the PNG sizes that phones ask for when
// the page is added to the home screen. Run it after changing the SVG:
//   node render_icons.js
'use strict';
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');

const ICONS = path.join(__dirname, '..', 'icons');
const NIGHT = '#0a0f24';

// A maskable icon is cropped to a circle, a squircle or a rounded square by the launcher:
// its background fills the square and the drawing keeps within the central 80%.
const outputs = [
  {file: 'icon-192.png', size: 192, maskable: false},
  {file: 'icon-512.png', size: 512, maskable: false},
  {file: 'icon-maskable-512.png', size: 512, maskable: true},
];

function pageFor(svg, size, maskable) {
  const inner = maskable ? size * 0.8 : size;
  const background = maskable ? `radial-gradient(circle at 50% 42%, #1b2550, ${NIGHT} 75%)` : 'transparent';
  return `<!doctype html><html><body style="margin:0;width:${size}px;height:${size}px;display:flex;` +
      `align-items:center;justify-content:center;background:${background}">` +
      `<div style="width:${inner}px;height:${inner}px">${svg.replace(/width="512" height="512"/, 'width="100%" height="100%"')}</div>` +
      `</body></html>`;
}

(async () => {
  const svg = fs.readFileSync(path.join(ICONS, 'icon.svg'), 'utf8');
  const browser = await chromium.launch({executablePath: process.env.SA_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox']});
  try {
    for (const {file, size, maskable} of outputs) {
      const page = await browser.newPage({viewport: {width: size, height: size}, deviceScaleFactor: 1});
      await page.setContent(pageFor(svg, size, maskable));
      await page.screenshot({path: path.join(ICONS, file), omitBackground: !maskable});
      await page.close();
      console.log(`wrote icons/${file}`);
    }
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});

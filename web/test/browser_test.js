// Plays the browser build in Chromium the way a phone player would: opens the page on a phone's
// screen in portrait and in landscape, taps through the menu into a match, steers with one finger
// and boosts with a second, reloads to see the profile kept, goes offline, and feeds it bad input.
// On a desktop-sized page it plays a match with a (made-up) gamepad and unplugs it.
//
//   node browser_test.js [SITE_DIR]     (or SA_WEB_SITE=SITE_DIR; default ../../build-web)
//
// Screenshots go to out/. Each check has its own time limit; the run ends with "N passed, N failed".
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');

const {serveDirectory} = require('./lib/static_server');
const {Suite} = require('./lib/harness');
const {GamePage, turnBetween, toward} = require('./lib/game_page');

const SITE = path.resolve(process.argv[2] || process.env.SA_WEB_SITE || path.join(__dirname, '..', '..', 'build-web'));
const OUT = path.join(__dirname, 'out');
const CHROMIUM = process.env.SA_CHROMIUM || '/usr/bin/chromium';
const SITE_FILES = ['index.html', 'boot.js', 'sw.js', 'manifest.webmanifest', 'game.js', 'game.wasm', 'game.data'];

const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0.0.0 Mobile Safari/537.36';
const PORTRAIT = {width: 390, height: 844};
const LANDSCAPE = {width: 844, height: 390};

// Boosting sheds a segment every 100 boosting frames; SwiftShader draws a phone's screen slowly.
const SHED_TIMEOUT_MS = 70000;

function phoneContext(browser, viewport) {
  return browser.newContext({
    viewport,
    screen: viewport,
    deviceScaleFactor: 3,
    isMobile: true,
    hasTouch: true,
    userAgent: PHONE_AGENT,
    serviceWorkers: 'allow',
  });
}

function alive(state) {
  return state.scene === 'Game' && state.playerAlive === true && typeof state.playerHeading === 'number';
}

// Rivals kill the player's snake now and then, whatever the test does: that ends the attempt,
// not the check (see inFreshMatchOnDeath).
class PlayerDied extends Error {}

async function expectPlayerAlive(game, what) {
  const state = await game.probe();
  if (!alive(state)) throw new PlayerDied(`the player's snake died ${what}: ${JSON.stringify(state)}`);
  return state;
}

// Seeds whose rivals, in trial runs, took longest to reach a boosting snake circling in place.
const RETRY_SEEDS = [6, 10, 8, 13, 4];
const LIVES = RETRY_SEEDS.length + 1;

/// Runs `body`; when the player's snake dies during it, starts a new match in `mode` (another
/// seed each time) and runs it again, up to LIVES times in all.
async function inFreshMatchOnDeath(game, url, mode, body, extraQuery = '') {
  for (let life = 1; ; life++) {
    try {
      return await body();
    } catch (error) {
      if (!(error instanceof PlayerDied) || life >= LIVES) throw error;
      console.log(`      ${error.message.split(':')[0]}; again in a new match`);
      await game.allFingersUp();
      await game.goto(`${url}?match=${mode}&seed=${RETRY_SEEDS[life - 1]}${extraQuery}`);
      await game.waitFor('a new match', alive, 50000);
    }
  }
}

// ---- The steps of a match played by touch ------------------------------------------------------

async function openFreshMenu(game, url) {
  await game.goto(url);
  const state = await game.waitFor('the menu', (s) => s.scene === 'Menu' && s.frames > 3, 50000);
  assert.equal(state.touch, true, 'on a phone the game should choose touch controls');
  assert.equal(await game.page.evaluate(() => window.snakeArenaIsMobile()), true, 'the page should call a phone a phone');
  const layout = await game.page.evaluate(() => {
    const c = document.getElementById('canvas');
    const root = document.scrollingElement;
    return {
      buffer: [c.width, c.height], css: [c.clientWidth, c.clientHeight], ratio: window.devicePixelRatio,
      scrolls: root.scrollHeight > window.innerHeight || root.scrollWidth > window.innerWidth,
      gestures: getComputedStyle(c).touchAction,
    };
  });
  assert.deepEqual(layout.css, [game.viewport.width, game.viewport.height], 'the canvas should fill the screen');
  for (const axis of [0, 1]) {
    assert.ok(Math.abs(layout.buffer[axis] - layout.css[axis] * layout.ratio) <= 1,
        `the drawing buffer should match the device pixels: ${JSON.stringify(layout)}`);
  }
  assert.equal(layout.scrolls, false, 'the page should not scroll');
  assert.equal(layout.gestures, 'none', 'the browser should leave every touch on the canvas to the game');
  assert.equal(state.gamesPlayed, 0, 'a fresh profile has played no game');
}

async function tapThroughMenuIntoMatch(game) {
  await game.tap(game.menuPoint(0, -110));          // PLAY: a fresh profile sees the help first
  await game.frames(10);
  for (let i = 0; i < 3; i++) {
    await game.tap(game.menuPoint(170, -302));      // NEXT
    await game.frames(20);                          // the slides' own pace: 0.3 s at least
  }
  await game.tap(game.menuPoint(388, 358));         // close: the match starts 0.8 s later
  return game.waitFor('the match to start', alive, 45000);
}

/// One finger down on the joystick's side, dragged toward a heading a quarter turn from the
/// snake's, and held there until the snake faces it. The finger then stays down and circles,
/// so the snake loops in place rather than running into the border.
async function steerQuarterTurn(game) {
  await game.waitFor('the player\'s snake', alive, 20000);
  const start = await steadyHeading(game);
  const target = start.playerHeading + 90;
  const origin = game.joystickOrigin();
  await takeJoystick(game, origin, target);
  // The head settles a little short of the drag's direction (the steering point rides along
  // with the head), so "facing it" allows some slack.
  const after = await game.waitFor('the snake to turn toward the drag',
      (s) => !alive(s) || Math.abs(turnBetween(s.playerHeading, target)) < 30, 15000);
  game.startCircling(origin);
  await expectPlayerAlive(game, 'while steering');
  console.log(`      heading ${start.playerHeading} -> ${after.playerHeading} toward the drag's ${target}`);
  return {origin};
}

/// The snake settles on its starting heading over its first frames; a turn is measured from there.
async function steadyHeading(game) {
  let last = await expectPlayerAlive(game, 'before steering');
  for (let tries = 0; tries < 50; tries++) {
    await game.frames(4);
    const state = await expectPlayerAlive(game, 'before steering');
    if (Math.abs(turnBetween(last.playerHeading, state.playerHeading)) < 0.5) return state;
    last = state;
  }
  throw new Error(`the snake kept turning on its own (last heading ${last.playerHeading})`);
}

/// Puts finger 0 down on the joystick's side and drags it toward `target`. The joystick shows
/// only once the match's loading overlay has gone, and a finger that came down before stays
/// ignored; so until the snake starts turning, the finger is lifted and put down again.
async function takeJoystick(game, origin, target) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const before = await expectPlayerAlive(game, 'before steering');
    const offBefore = Math.abs(turnBetween(before.playerHeading, target));
    await game.fingerDown(0, origin);
    await game.frames(2);
    for (let step = 1; step <= 4; step++) {
      await game.fingerMove(0, toward(origin, target, 18 * step));
      await game.frames(1);
    }
    const turning = await game.waitFor('the snake to start turning',
        (s) => !alive(s) || Math.abs(turnBetween(s.playerHeading, target)) < offBefore - 15, 1000).catch(() => null);
    if (turning) return;
    await game.fingerUp(0);
    await game.frames(2);
    assert.ok(Date.now() < deadline, 'the joystick never answered a finger');
  }
}

/// A second finger on the boost button while the first keeps steering: the game boosts for as
/// long as it stays down, and the first finger still turns the snake meanwhile.
async function boostWithSecondFinger(game) {
  if (!game.circling) await steerQuarterTurn(game);  // a new match after a death
  await game.fingerDown(1, game.boostButton());
  const first = await game.waitFor('boosting under the second finger', (s) => !alive(s) || s.boosting === true, 20000);
  await expectPlayerAlive(game, 'as the boost started');
  let turned = 0;
  let last = first.playerHeading;
  const deadline = Date.now() + 30000;
  while (turned < 90) {
    await game.frames(3);
    const state = await expectPlayerAlive(game, 'while boosting');
    // Boosting stops by itself once shedding has brought the snake down to 3 segments.
    assert.equal(state.boosting, true,
        `the boost should last while its finger stays down (length ${state.playerLength}, turned ${turned.toFixed(0)} degrees)`);
    turned += turnBetween(last, state.playerHeading);
    last = state.playerHeading;
    assert.ok(Date.now() < deadline, `the first finger turned the boosting snake by only ${turned.toFixed(0)} degrees`);
  }
}

/// Keeps boosting (the first finger circling) until the snake has shed a segment.
async function boostUntilShorter(game) {
  const startLength = (await game.probe()).playerLength;
  const deadline = Date.now() + SHED_TIMEOUT_MS;
  for (;;) {
    const state = await expectPlayerAlive(game, 'while boosting');
    assert.equal(state.boosting, true, 'the boost should last while it is held');
    if (state.playerLength < startLength) return {startLength, length: state.playerLength};
    assert.ok(Date.now() < deadline,
        `boosting for ${SHED_TIMEOUT_MS / 1000} s shed no segment: ${startLength} -> ${state.playerLength}`);
    await game.frames(10);
  }
}

/// Waits until the starting segments have all grown in (one a frame) and the length holds.
async function settledLength(game) {
  let last = -1;
  for (let tries = 0; tries < 40; tries++) {
    await game.frames(15);
    const state = await expectPlayerAlive(game, 'before the boost');
    if (state.playerLength === last) return state.playerLength;
    last = state.playerLength;
  }
  throw new Error(`the snake's length never settled (last ${last})`);
}

async function serviceWorkerReady(game) {
  return game.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    for (const name of await caches.keys()) {
      if (!name.startsWith('snake-arena-')) continue;
      const cache = await caches.open(name);
      const files = ['game.js', 'game.wasm', 'game.data', 'index.html'];
      const found = await Promise.all(files.map((f) => cache.match(f)));
      if (found.every(Boolean)) return !!registration.active;
    }
    return false;
  });
}

// ---- The checks ------------------------------------------------------------------------------

async function playOnPhone(suite, browser, server, label, viewport, extra) {
  const name = (what) => `${label}: ${what}`;
  const context = await phoneContext(browser, viewport);
  let game = await GamePage.open(context, viewport);
  try {
    await suite.check(name('a fresh profile opens on the menu'), {timeoutMs: 70000},
        () => openFreshMenu(game, server.url));
    await suite.check(name('taps through PLAY and the help slides start a match'),
        {timeoutMs: 100000, needs: [name('a fresh profile opens on the menu')]},
        () => tapThroughMenuIntoMatch(game));
    await suite.check(name('a touch drag steers the snake'),
        {timeoutMs: 180000, needs: [name('taps through PLAY and the help slides start a match')]},
        () => inFreshMatchOnDeath(game, server.url, 0, () => steerQuarterTurn(game)));
    await suite.check(name('a second finger boosts while the first steers'),
        {timeoutMs: 180000, needs: [name('a touch drag steers the snake')]},
        () => inFreshMatchOnDeath(game, server.url, 0, () => boostWithSecondFinger(game)));
    await suite.check(name('screenshot of the match'),
        {timeoutMs: 30000, needs: [name('taps through PLAY and the help slides start a match')]},
        async () => {
          const file = path.join(OUT, `match-${label}.png`);
          await game.frames(5);
          await game.screenshot(file);
          await game.allFingersUp();
          console.log(`      wrote ${path.relative(process.cwd(), file)}`);
        });
    await suite.check(name('the profile survives a reload'),
        {timeoutMs: 70000, needs: [name('taps through PLAY and the help slides start a match')]},
        async () => {
          await game.allFingersUp();
          const before = await game.probe();
          await game.goto(server.url);
          const after = await game.waitFor('the menu after the reload', (s) => s.scene === 'Menu' && s.frames > 3, 50000);
          assert.ok(after.gamesPlayed >= 1 && after.gamesPlayed >= before.gamesPlayed,
              `GamesPlayed should be kept: ${before.gamesPlayed} before the reload, ${after.gamesPlayed} after`);
          assert.equal(after.storage, 'ok', 'the browser\'s storage should be in use');
        });
    if (extra.offline) {
      await suite.check(name('once loaded, the game starts offline'),
          {timeoutMs: 90000, needs: [name('a fresh profile opens on the menu')]},
          async () => {
            const deadline = Date.now() + 30000;
            while (!(await serviceWorkerReady(game))) {
              assert.ok(Date.now() < deadline, 'the service worker never cached the game');
              await game.frames(10);
            }
            server.setOffline(true);
            try {
              await game.goto(server.url);
              await game.waitFor('the menu without a network', (s) => s.scene === 'Menu' && s.frames > 3, 50000);
            } finally {
              server.setOffline(false);
            }
          });
    }
    // A fresh tab of the same browser profile: a failed offline load above leaves its error
    // page retrying in the old one.
    await game.page.close();
    game = await GamePage.open(context, viewport);
    if (extra.boostShedsLength) {
      // Scarce food: the few pellets are never replaced, so growth hardly blurs the shedding;
      // rivals are short, unlike in the crowded big start.
      await suite.check(name('boosting sheds length'),
          {timeoutMs: 240000, needs: [name('a fresh profile opens on the menu')]},
          async () => {
            // A small snake boosting by hand for a hundred slow frames is often run into; here the
            // autopilot steers clear of rivals while the boost is held. The boost button itself is
            // checked above, with a second finger.
            await game.allFingersUp();
            await game.goto(`${server.url}?match=3&seed=${RETRY_SEEDS[0]}&autopilot`);
            await game.waitFor('the scarce-food match', alive, 50000);
            const shed = await inFreshMatchOnDeath(game, server.url, 3, async () => {
              await settledLength(game);
              await game.page.keyboard.down('Space');
              try {
                await game.waitFor('boosting', (s) => !alive(s) || s.boosting === true, 20000);
                return await boostUntilShorter(game);
              } finally {
                await game.page.keyboard.up('Space');
              }
            }, '&autopilot');
            console.log(`      length ${shed.startLength} -> ${shed.length} while boosting`);
          });
    }
  } finally {
    await context.close();
  }
}

/// A new build on the server reaches a phone that has the old one cached. In a small window of
/// its own: the browser puts off checking for a new worker while a page keeps it busy drawing.
async function siteUpdates(suite, browser, server) {
  const context = await browser.newContext({viewport: {width: 320, height: 240}, serviceWorkers: 'allow'});
  const game = await GamePage.open(context, {width: 320, height: 240});
  try {
    await suite.check('a new version of the site replaces the cached one', {timeoutMs: 90000}, async () => {
      await game.goto(server.url);
      await game.waitFor('the menu', (s) => s.scene === 'Menu' && s.frames > 3, 50000);
      const deadline = Date.now() + 30000;
      while (!(await serviceWorkerReady(game))) {
        assert.ok(Date.now() < deadline, 'the service worker never cached the game');
        await game.frames(10);
      }
      // A new page is fetched first even with a worker in place; a new worker drops the
      // caches of the old one.
      server.replace('/index.html', (html) => html.replace('</body>', '<!-- next version --></body>'));
      server.replace('/sw.js', (js) => js.replace(/const CACHE_VERSION = '([^']*)'/, "const CACHE_VERSION = '$1-next'"));
      try {
        await game.goto(server.url);
        await game.waitFor('the menu', (s) => s.scene === 'Menu' && s.frames > 3, 50000);
        const html = await game.page.content();
        assert.ok(html.includes('next version'), 'the new page should be served, not the cached one');
        // The navigation itself has the browser check sw.js for a change.
        const caches = await game.page.evaluate(async () => {
          for (let i = 0; i < 300; i++) {
            const names = (await caches.keys()).filter((n) => n.startsWith('snake-arena-'));
            if (names.length === 1 && names[0].endsWith('-next')) return names;
            await new Promise((resolve) => setTimeout(resolve, 100));
          }
          return caches.keys();
        });
        assert.equal(caches.length, 1, `one cache should be left: ${caches}`);
        assert.match(caches[0], /-next$/, `the new worker's cache should be the one left: ${caches}`);
      } finally {
        server.replace('/index.html', null);
        server.replace('/sw.js', null);
      }
    });
  } finally {
    await context.close();
  }
}

async function badInput(suite, browser, server) {
  const context = await phoneContext(browser, PORTRAIT);
  const game = await GamePage.open(context, PORTRAIT);
  try {
    await suite.check('bad input: ?match=9 shows the game\'s own message', {timeoutMs: 60000}, async () => {
      await game.goto(`${server.url}?match=9`);
      await game.page.waitForFunction(() => window.snakeArena && window.snakeArena.problem, null, {timeout: 50000});
      const shown = await game.page.evaluate(() => ({
        panel: !document.getElementById('problem').hidden,
        text: document.getElementById('problem-text').textContent,
        stderr: window.snakeArena.output.filter((l) => l.stream === 'err').map((l) => l.text),
        loading: !document.getElementById('loading').hidden,
      }));
      assert.ok(shown.panel, 'the message should be on screen');
      assert.equal(shown.loading, false, 'the loading screen should be gone');
      assert.ok(shown.stderr.length > 0, 'the game should have said what was wrong');
      assert.equal(shown.text, shown.stderr.find((l) => l.trim() !== ''), 'the page should show the game\'s line');
      assert.match(shown.text, /match/i, `the message should name the option: "${shown.text}"`);
      console.log(`      the page says: ${shown.text}`);
      await game.page.getByRole('button', {name: 'Reload'}).waitFor({state: 'visible', timeout: 5000});
    });
  } finally {
    await context.close();
  }

  // No service worker here: its own fetches would pass by the page's blocked routes.
  const desktop = await browser.newContext({viewport: {width: 1280, height: 720}, serviceWorkers: 'block'});
  try {
    await suite.check('the address becomes the command line; a failed download says so', {timeoutMs: 30000}, async () => {
      const queries = [
        ['', []],
        ['?match=0&seed=1&autopilot', ['--match', '0', '--seed', '1', '--autopilot']],
        ['?scene=Skins&seed=%31%32&&window=2+3', ['--scene', 'Skins', '--seed', '12', '--window', '2 3']],
        ['?seed=', ['--seed', '']],
        ['?seed=%zz', ['--seed', '%zz']],
      ];
      const page = await desktop.newPage();
      try {
        // Without game.js the page stops before the game: what it would have passed stays readable.
        await page.route('**/game.js', (route) => route.abort());
        for (const [query, expected] of queries) {
          await page.goto(server.url + query, {waitUntil: 'load'});
          await page.waitForFunction(() => window.snakeArena.problem, null, {timeout: 10000});
          const seen = await page.evaluate(() => ({args: window.Module.arguments, problem: window.snakeArena.problem}));
          assert.deepEqual(seen.args, expected, `the arguments for "${query}"`);
          assert.match(seen.problem.title, /could not be downloaded/);
        }
      } finally {
        await page.close();
      }
    });
    const cases = [
      {what: 'no WebAssembly', hide: () => { delete window.WebAssembly; }, expect: /WebAssembly/},
      {
        what: 'no WebGL',
        hide: () => {
          const original = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
            return /webgl/i.test(type) ? null : original.call(this, type, ...rest);
          };
        },
        expect: /WebGL/,
      },
    ];
    for (const c of cases) {
      await suite.check(`bad input: ${c.what} gives a clear message`, {timeoutMs: 30000}, async () => {
        const page = await desktop.newPage();
        try {
          await page.addInitScript(c.hide);
          await page.goto(server.url, {waitUntil: 'load'});
          const shown = await page.evaluate(() => ({
            problem: window.snakeArena.problem,
            visible: !document.getElementById('problem').hidden,
            mobile: window.snakeArenaIsMobile(),
          }));
          assert.ok(shown.visible && shown.problem, 'a message should be on screen');
          assert.match(`${shown.problem.title} ${shown.problem.text}`, c.expect);
          assert.equal(shown.mobile, false, 'a desktop browser is not a phone');
        } finally {
          await page.close();
        }
      });
    }
  } finally {
    await desktop.close();
  }
}

/// Put in the page before its scripts run: one pad of the standard layout in slot 0, as the
/// Gamepad API would report it, which the test moves and unplugs through window.testPad.
function installFakeGamepad() {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD)', index: 0, mapping: 'standard', connected: true,
    axes: [0, 0, 0, 0], buttons, timestamp: 0,
  };
  const announce = (type) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', {value: pad});
    window.dispatchEvent(event);
  };
  Object.defineProperty(navigator, 'getGamepads', {value: () => [pad.connected ? pad : null], configurable: true});
  window.testPad = {
    stick(x, y) { pad.axes = [x, y, 0, 0]; pad.timestamp++; },
    unplug() { pad.connected = false; announce('gamepaddisconnected'); },
  };
  window.addEventListener('DOMContentLoaded', () => announce('gamepadconnected'));
}

/// A desktop page with a pad plugged in from the start: its left stick turns the snake a quarter
/// turn, and pulling the pad out pauses the match.
async function gamepadPlays(suite, browser, server) {
  const viewport = {width: 480, height: 270};
  const context = await browser.newContext({viewport, serviceWorkers: 'block'});
  const game = await GamePage.open(context, viewport);
  try {
    await game.page.addInitScript(installFakeGamepad);
    await suite.check('a gamepad steers a match, and unplugging it pauses the match', {timeoutMs: 120000}, async () => {
      await game.goto(`${server.url}?match=0&seed=1`);
      await game.waitFor('the match', alive, 50000);
      await inFreshMatchOnDeath(game, server.url, 0, async () => {
        const start = await steadyHeading(game);
        const target = start.playerHeading + 90;
        const r = (target * Math.PI) / 180;
        await game.page.evaluate(([x, y]) => window.testPad.stick(x, y), [Math.cos(r), -Math.sin(r)]);
        const turned = await game.waitFor('the snake to turn toward the stick',
            (s) => !alive(s) || Math.abs(turnBetween(s.playerHeading, target)) < 30, 15000);
        await expectPlayerAlive(game, 'while steering by pad');
        console.log(`      heading ${start.playerHeading} -> ${turned.playerHeading} toward the stick's ${target}`);
      });
      assert.equal((await game.probe()).paused, false, 'the match should run while the pad is in');
      await game.page.evaluate(() => window.testPad.unplug());
      const paused = await game.waitFor('the match to pause', (s) => s.scene !== 'Game' || s.paused === true, 10000);
      assert.equal(paused.scene, 'Game');
      const log = await game.page.evaluate(() => window.snakeArena.output.map((l) => l.text));
      for (const line of ['Gamepad connected: Test pad (STANDARD GAMEPAD)', 'The gamepad was unplugged: the match is paused']) {
        assert.ok(log.some((l) => l.includes(line)), `the game should say "${line}": ${log.slice(-6).join(' | ')}`);
      }
    });
  } finally {
    await context.close();
  }
}

async function main() {
  const missing = SITE_FILES.filter((f) => !fs.existsSync(path.join(SITE, f)));
  if (missing.length > 0) {
    console.error(`browser test: the site in ${SITE} lacks ${missing.join(', ')}; build it with ./scripts/web.sh`);
    console.log('0 passed, 1 failed');
    return 1;
  }
  fs.mkdirSync(OUT, {recursive: true});
  const suite = new Suite();
  const server = await serveDirectory(SITE);
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--mute-audio'],
  });
  console.log(`serving ${SITE} at ${server.url}, ${browser.version()}`);
  try {
    await playOnPhone(suite, browser, server, 'portrait', PORTRAIT, {offline: true, boostShedsLength: true});
    await playOnPhone(suite, browser, server, 'landscape', LANDSCAPE, {});
    await siteUpdates(suite, browser, server);
    await gamepadPlays(suite, browser, server);
    await badInput(suite, browser, server);
  } finally {
    await browser.close();
    await server.close();
  }
  return suite.finish();
}

main().then((code) => process.exit(code), (error) => {
  console.error(error);
  console.log('0 passed, 1 failed');
  process.exit(1);
});

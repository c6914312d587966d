// Drives one page of the game: reads its probe, waits on it, and touches the screen through the
// DevTools protocol, which (unlike a single tap) can hold several fingers down at once.
'use strict';

const POLL_MS = 100;

class GamePage {
  constructor(page, cdp, viewport) {
    this.page = page;
    this.cdp = cdp;
    this.viewport = viewport;
    this.fingers = new Map();  // id -> {x, y}
    this.console = [];
    page.on('console', (m) => { this.keep(`${m.type()}: ${m.text()}`); if (m.text().startsWith('T ')) console.log(m.text()); });
    page.on('pageerror', (e) => this.keep(`pageerror: ${e.message}`));
  }

  static async open(context, viewport) {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    return new GamePage(page, cdp, viewport);
  }

  keep(line) {
    this.console.push(line);
    if (this.console.length > 200) this.console.shift();
  }

  async goto(url) {
    await this.stopCircling();
    this.fingers.clear();
    await this.page.goto(url, {waitUntil: 'load', timeout: 30000});
  }

  /// The game's own state, or null before its runtime is up; throws when the page shows a problem.
  async probe() {
    const {state, problem} = await this.page.evaluate(() => {
      const page = window.snakeArena;
      if (!page) return {state: null, problem: null};
      let state = null;
      try {
        state = page.probe();
      } catch (e) {
        state = null;
      }
      return {state, problem: page.problem};
    });
    if (problem) throw new Error(`the page shows "${problem.title}: ${problem.text}"`);
    return state;
  }

  /// Polls the probe until `test(state)` holds; fails with the last state seen.
  async waitFor(what, test, timeoutMs = 30000) {
    const deadline = Date.now() + timeoutMs;
    let last = null;
    for (;;) {
      last = await this.probe();
      if (last && test(last)) return last;
      if (Date.now() > deadline) {
        throw new Error(`waited ${timeoutMs / 1000} s for ${what}; last probe: ${JSON.stringify(last)}\n` +
            this.console.slice(-12).join('\n'));
      }
      await sleep(POLL_MS);
    }
  }

  /// Waits until the game has drawn `count` more frames: the pace of SwiftShader varies a lot.
  async frames(count, timeoutMs = 20000) {
    const start = (await this.waitFor('the game running', (s) => typeof s.frames === 'number')).frames;
    return this.waitFor(`${count} frames`, (s) => s.frames >= start + count, timeoutMs);
  }

  // Every change of the fingers goes through one queue, so a finger that circles in the
  // background and one put down by the test never interleave their protocol messages.
  touch(type, change) {
    const run = async () => {
      change(this.fingers);
      const touchPoints = [...this.fingers.entries()].map(([id, p]) => ({
        x: p.x, y: p.y, id, radiusX: 6, radiusY: 6, force: 1,
      }));
      await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
    };
    this.queue = (this.queue || Promise.resolve()).then(run, run);
    return this.queue;
  }

  fingerDown(id, point) {
    return this.touch('touchStart', (f) => f.set(id, {...point}));
  }

  fingerMove(id, point) {
    return this.touch('touchMove', (f) => f.set(id, {...point}));
  }

  fingerUp(id) {
    return this.touch('touchEnd', (f) => f.delete(id));
  }

  async allFingersUp() {
    await this.stopCircling();
    if (this.fingers.size === 0) return;
    await this.touch('touchEnd', (f) => f.clear());
  }

  /// Keeps finger 0 (already down at `origin`) pointing a little left of the snake's heading,
  /// so the snake loops in place instead of running into the border while the test looks on.
  startCircling(origin, lead = 70) {
    if (this.circling) return;
    const run = {stop: false};
    const loop = async () => {
      while (!run.stop) {
        let state = null;
        try {
          state = await this.probe();
        } catch (e) {
          return;
        }
        if (run.stop) return;
        if (state && typeof state.playerHeading === 'number') {
          await this.fingerMove(0, toward(origin, state.playerHeading + lead, 72));
        }
        await sleep(150);
      }
    };
    this.circling = {run, done: loop()};
  }

  async stopCircling() {
    const circling = this.circling;
    this.circling = null;
    if (!circling) return;
    circling.run.stop = true;
    await circling.done;
  }

  /// A tap held for a few frames, so that the game sees both the press and the release.
  async tap(point) {
    await this.fingerDown(0, point);
    await this.frames(2);
    await this.fingerUp(0);
    await this.frames(2);
  }

  // ---- Where things are on screen, in CSS pixels --------------------------------------------

  /// A point of the menu's screens: canvas units from the screen's centre, y up (Expand mode
  /// over a 1080 x 1080 reference).
  menuPoint(x, y) {
    const {width, height} = this.viewport;
    const unit = Math.min(width, height) / 1080;
    return {x: width / 2 + x * unit, y: height / 2 - y * unit};
  }

  /// The HUD's unit: a 1920 x 1080 reference matched halfway between width and height.
  hudUnit() {
    const {width, height} = this.viewport;
    return Math.sqrt((width / 1920) * (height / 1080));
  }

  boostButton() {
    const {width, height} = this.viewport;
    const fromEdge = (60 + 190 / 2) * this.hudUnit();
    return {x: width - fromEdge, y: height - fromEdge};
  }

  /// Where a thumb rests to steer: inside the joystick's area (the left 55%, below 80% of the height).
  joystickOrigin() {
    const {width, height} = this.viewport;
    return {x: width * 0.25, y: height * 0.62};
  }

  async screenshot(path) {
    await this.page.screenshot({path});
  }
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/// The signed smallest turn from heading a to heading b, in degrees (-180, 180].
function turnBetween(a, b) {
  let d = ((b - a) % 360 + 360) % 360;
  if (d > 180) d -= 360;
  return d;
}

/// A point `distance` CSS pixels from `origin` toward heading `degrees` (0 = right, counter-
/// clockwise, as the game measures it; the screen's y grows downward).
function toward(origin, degrees, distance) {
  const r = (degrees * Math.PI) / 180;
  return {x: origin.x + Math.cos(r) * distance, y: origin.y - Math.sin(r) * distance};
}

module.exports = {GamePage, sleep, turnBetween, toward};

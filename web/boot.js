// Starts the game in the page: checks that the browser can run it, turns the address's
// parameters into the game's command line, shows the download's progress, and puts the game's
// own message on screen when it stops, so a failure never leaves a frozen page behind.
(function () {
  'use strict';

  const KEPT_LINES = 400;          // the game's output kept for the error screen and for tests
  const DETAIL_LINES = 40;         // how much of it the error screen shows
  const WASM_URL = 'game.wasm';
  const GAME_SCRIPT_URL = 'game.js';

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const statusLine = document.getElementById('status');
  const bar = loading.querySelector('.bar');
  const barFill = loading.querySelector('.bar .fill');

  // What tests and the page itself read: the game's output, the problem on screen if any, and
  // (once the runtime is up) the game's probe.
  const page = {
    output: [],
    problem: null,
    started: false,
    probe: () => null,
  };
  window.snakeArena = page;
  window.snakeArenaIsMobile = isMobileDevice;

  // ---- The command line from the address: ?match=0&seed=1&autopilot -------------------------

  // Each parameter becomes "--name" followed by its value; one without "=" is a flag. Values
  // are passed on as typed: the game checks them exactly as it does on the desktop.
  function argumentsFromQuery(search) {
    const args = [];
    for (const piece of search.replace(/^\?/, '').split('&')) {
      if (piece === '') continue;
      const eq = piece.indexOf('=');
      args.push('--' + decodeQueryPart(eq < 0 ? piece : piece.slice(0, eq)));
      if (eq >= 0) args.push(decodeQueryPart(piece.slice(eq + 1)));
    }
    return args;
  }

  // A malformed escape ("%zz") stays as typed, for the game to reject with its own message.
  function decodeQueryPart(text) {
    const spaced = text.replace(/\+/g, ' ');
    try {
      return decodeURIComponent(spaced);
    } catch (e) {
      return spaced;
    }
  }

  // ---- Is this a phone or a tablet? ---------------------------------------------------------

  // Touch as the primary input. A laptop with a touch screen still has a fine primary pointer
  // and plays with the mouse.
  function isMobileDevice() {
    const nav = window.navigator;
    if (nav.userAgentData && nav.userAgentData.mobile === true) return true;
    const agent = nav.userAgent || '';
    if (/Android|iPhone|iPad|iPod|Mobile|Silk|Kindle|BlackBerry|Opera Mini|IEMobile/i.test(agent)) return true;
    // iPadOS presents itself as a Mac; only its touch points give it away.
    if (/Macintosh/.test(agent) && nav.maxTouchPoints > 1) return true;
    const matches = (query) => !!(window.matchMedia && window.matchMedia(query).matches);
    return matches('(pointer: coarse)') && !matches('(any-pointer: fine)') && nav.maxTouchPoints > 0;
  }

  // ---- What the browser must offer ----------------------------------------------------------

  function hasWebAssembly() {
    try {
      if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return false;
      // The smallest valid module: some browsers have the object with the engine turned off.
      const empty = new WebAssembly.Module(Uint8Array.of(0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00));
      return empty instanceof WebAssembly.Module;
    } catch (e) {
      return false;
    }
  }

  function hasWebGL() {
    try {
      const probeCanvas = document.createElement('canvas');
      const gl = probeCanvas.getContext('webgl') || probeCanvas.getContext('experimental-webgl');
      if (!gl) return false;
      // Give the trial context back at once: browsers allow only a few at a time.
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  // ---- The loading screen and the error screen ----------------------------------------------

  const downloads = {wasm: {loaded: 0, total: 0}, data: {loaded: 0, total: 0}};
  let pendingDependencies = 1;  // what the runtime still waits for; 0 once it can start

  function showProgress() {
    if (page.problem) return;
    const parts = [downloads.wasm, downloads.data];
    const total = parts.reduce((sum, p) => sum + p.total, 0);
    const loaded = parts.reduce((sum, p) => sum + Math.min(p.loaded, p.total || p.loaded), 0);
    // The data package reports its size only once it starts arriving: until then a finished
    // wasm is not a finished download.
    const waitingForData = pendingDependencies > 0 && downloads.data.total === 0 && loaded >= total;
    if (total <= 0 || waitingForData) {
      bar.classList.add('unknown');
      statusLine.textContent = 'Loading…';
      return;
    }
    const share = Math.max(0, Math.min(1, loaded / total));
    bar.classList.remove('unknown');
    barFill.style.width = (share * 100).toFixed(1) + '%';
    bar.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    statusLine.textContent = share < 1 ? `Downloading… ${Math.floor(share * 100)}%` : 'Starting…';
  }

  function hideLoading() {
    loading.classList.add('done');
    setTimeout(() => { loading.hidden = true; }, 400);
  }

  // The first problem wins: what follows it is usually its consequence.
  function showProblem(title, text, detailLines) {
    if (page.problem) return;
    page.problem = {title, text};
    const panel = document.getElementById('problem');
    document.getElementById('problem-title').textContent = title;
    document.getElementById('problem-text').textContent = text;
    const detail = document.getElementById('problem-detail');
    const lines = (detailLines || []).slice(-DETAIL_LINES);
    detail.textContent = lines.join('\n');
    detail.hidden = lines.length === 0;
    document.getElementById('problem-reload').onclick = () => window.location.reload();
    loading.hidden = true;
    canvas.style.visibility = 'hidden';
    panel.hidden = false;
    console.error(`Snake Arena: ${title}: ${text}`);
  }

  function keepLine(stream, text) {
    page.output.push({stream, text: String(text)});
    if (page.output.length > KEPT_LINES) page.output.splice(0, page.output.length - KEPT_LINES);
  }

  function errorLines() {
    return page.output.filter((l) => l.stream === 'err').map((l) => l.text);
  }

  function describe(error) {
    if (error && typeof error === 'object' && 'message' in error) return String(error.message);
    return String(error);
  }

  // A bad option makes main return 2 after one line on stderr (and the usage): that line is
  // the message; any other status is an error the game could not recover from.
  function onGameExit(status, error) {
    if (status === 0) return;   // a run asked to end (--frames N) keeps its last picture
    const lines = errorLines().filter((l) => l.trim() !== '');
    if (status === 2 && lines.length > 0) {
      showProblem('The game could not start', lines[0], lines.slice(1));
      return;
    }
    const reason = error && !(error.name === 'ExitStatus') ? describe(error) : `It ended with status ${status}.`;
    showProblem('The game stopped with an error', reason, lines);
  }

  function stopPageGestures() {
    // Only the error screen scrolls, and its details can be selected to copy them.
    const insideDetail = (e) => e.target instanceof Element && e.target.closest('#problem');
    document.addEventListener('contextmenu', (e) => e.preventDefault());
    document.addEventListener('selectstart', (e) => { if (!insideDetail(e)) e.preventDefault(); });
    // iOS Safari pinches the page unless told otherwise, whatever the viewport says.
    document.addEventListener('gesturestart', (e) => e.preventDefault());
    document.addEventListener('touchmove', (e) => { if (!insideDetail(e)) e.preventDefault(); }, {passive: false});
    document.addEventListener('dblclick', (e) => e.preventDefault());
  }

  // The engine cannot rebuild its textures on a new context, so a lost one ends the run.
  function watchGraphicsContext() {
    canvas.addEventListener('webglcontextlost', () => {
      showProblem('The graphics stopped',
          'The browser took the game\'s graphics away, perhaps to save memory. Reload to play on: your profile is kept.');
    });
  }

  // ---- Downloading and starting the game ---------------------------------------------------

  // The wasm download counted as it arrives, for the progress bar, while still compiling as it
  // streams in. A compressed transfer reports its packed length, so its total is unknown here.
  async function fetchCounting(url, slot) {
    const response = await fetch(url, {credentials: 'same-origin'});
    if (!response.ok) throw new Error(`${url}: the server answered ${response.status} ${response.statusText}`);
    const packed = response.headers.get('Content-Encoding');
    slot.total = (!packed || packed === 'identity') ? Number(response.headers.get('Content-Length')) || 0 : 0;
    showProgress();
    if (!response.body || typeof ReadableStream !== 'function') {
      const bytes = await response.arrayBuffer();
      slot.loaded = slot.total = bytes.byteLength;
      showProgress();
      return new Response(bytes, {headers: {'Content-Type': 'application/wasm'}});
    }
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        const {done, value} = await reader.read();
        if (done) {
          if (!slot.total) slot.total = slot.loaded;
          showProgress();
          controller.close();
          return;
        }
        slot.loaded += value.byteLength;
        showProgress();
        controller.enqueue(value);
      },
      cancel(reason) { return reader.cancel(reason); },
    });
    return new Response(counted, {headers: {'Content-Type': 'application/wasm'}});
  }

  function instantiateWasm(imports, receiveInstance) {
    fetchCounting(WASM_URL, downloads.wasm)
        .then((response) => (typeof WebAssembly.instantiateStreaming === 'function'
            ? WebAssembly.instantiateStreaming(response, imports)
            : response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports))))
        .then((result) => receiveInstance(result.instance, result.module))
        .catch((error) => showProblem('The game could not be downloaded',
            'Check the connection and reload the page.', [describe(error)]));
    return {};  // the exports arrive later, through receiveInstance
  }

  // The data package reports "Downloading data... (loaded/total)".
  function setStatus(text) {
    const counts = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (counts) {
      downloads.data.loaded = Number(counts[1]);
      downloads.data.total = Number(counts[2]);
      showProgress();
    }
  }

  // Hide the loading screen once the game has drawn a frame of its own.
  function revealOnFirstFrame() {
    const check = () => {
      if (page.problem) return;
      let frames = 0;
      try {
        const state = page.probe();
        frames = state && typeof state.frames === 'number' ? state.frames : 1;
      } catch (e) {
        frames = 1;  // a build without the probe: the runtime is up, show what it draws
      }
      if (frames > 0) {
        hideLoading();
        return;
      }
      window.requestAnimationFrame(check);
    };
    window.requestAnimationFrame(check);
  }

  function startGame() {
    const gameArguments = argumentsFromQuery(window.location.search);
    window.Module = {
      canvas,
      arguments: gameArguments,
      print(text) {
        keepLine('out', text);
        console.log(text);
      },
      printErr(text) {
        keepLine('err', text);
        console.warn(text);
      },
      setStatus,
      monitorRunDependencies(left) {
        pendingDependencies = left;
        showProgress();
      },
      instantiateWasm,
      onRuntimeInitialized() {
        page.probe = () => JSON.parse(window.Module.UTF8ToString(window.Module._sa_probe()));
        page.started = true;
        revealOnFirstFrame();
      },
      // Every exit passes here, even with the runtime kept alive for the frame loop.
      quit(status, toThrow) {
        onGameExit(status, toThrow);
        throw toThrow;
      },
      onExit(status) { onGameExit(status, null); },
      onAbort(what) {
        showProblem('The game stopped with an error', describe(what), errorLines());
      },
    };

    window.addEventListener('error', (e) => {
      showProblem('The game stopped with an error', e.message || describe(e.error), errorLines());
    });
    window.addEventListener('unhandledrejection', (e) => {
      showProblem('The game stopped with an error', describe(e.reason), errorLines());
    });

    const script = document.createElement('script');
    script.src = GAME_SCRIPT_URL;
    script.async = true;
    script.onerror = () => showProblem('The game could not be downloaded',
        'Check the connection and reload the page.', [`${GAME_SCRIPT_URL} did not load.`]);
    document.body.appendChild(script);
  }

  // Offline play once loaded. Browsers allow service workers only on secure origins
  // (https, or localhost): elsewhere the game simply needs the network.
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => {
        console.warn('Snake Arena: offline play is not available:', describe(error));
      });
    });
  }

  // ---- Start -----------------------------------------------------------------------------------

  stopPageGestures();
  if (!hasWebAssembly()) {
    showProblem('This browser cannot run Snake Arena',
        'It lacks WebAssembly, which the game is built with. Update the browser, or open the page in a recent Chrome, Firefox, Safari or Edge.');
    return;
  }
  if (!hasWebGL()) {
    showProblem('This browser cannot show Snake Arena',
        'It cannot draw WebGL graphics. Turn on graphics acceleration in the browser\'s settings, or open the page in another browser.');
    return;
  }
  watchGraphicsContext();
  registerServiceWorker();
  startGame();
})();

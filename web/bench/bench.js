// Runs one scenario of scenarios.js (bench/scenarios/scenario_runner.cpp built for the browser)
// with the address's ?scenario=, &frames= and &rounds=, and leaves what it printed in
// window.benchRun: {done, results (the parsed JSON line of each round), exitCode, output, error}.
// scripts/web-bench.sh reads it.
(function () {
  'use strict';

  const log = document.getElementById('log');
  const query = new URLSearchParams(location.search);
  const args = [query.get('scenario') || 'elimination'];
  if (query.has('frames') || query.has('rounds')) args.push(query.get('frames') || '300');
  if (query.has('rounds')) args.push(query.get('rounds'));

  const run = {done: false, results: [], exitCode: null, output: [], error: null};
  window.benchRun = run;

  function show(line) {
    run.output.push(line);
    log.textContent += line + '\n';
  }
  function finish(error) {
    if (error) run.error = String(error && error.stack || error);
    run.done = true;
  }

  window.Module = {
    print(line) {
      show(line);
      if (line.startsWith('{')) {
        try {
          run.results.push(JSON.parse(line));
        } catch (e) {
          run.error = `not JSON: ${line}`;
        }
      }
    },
    printErr: show,
    onAbort: (what) => finish(`aborted: ${what}`),
    onRuntimeInitialized() {
      // Let the page paint "running" first: the run keeps the main thread until it ends.
      show(`running ${args.join(' ')} (crossOriginIsolated: ${window.crossOriginIsolated})`);
      setTimeout(() => {
        try {
          run.exitCode = window.Module.callMain(args);
          finish(run.exitCode === 0 ? null : `exit code ${run.exitCode}`);
        } catch (e) {
          // exit() inside main surfaces as an ExitStatus, which carries the code.
          if (e && typeof e.status === 'number') {
            run.exitCode = e.status;
            finish(e.status === 0 ? null : `exit code ${e.status}`);
          } else {
            finish(e);
          }
        }
      }, 50);
    },
  };
  window.addEventListener('error', (e) => finish(e.error || e.message));

  const script = document.createElement('script');
  script.src = 'scenarios.js';
  script.onerror = () => finish('scenarios.js did not load: build it with scripts/web-bench.sh');
  document.body.appendChild(script);
})();

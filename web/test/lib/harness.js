// Runs named checks one after another, each within its own time limit, and prints one line per
// check and the closing count. A check that needs an earlier one which did not pass is skipped.
'use strict';

class Suite {
  constructor() {
    this.results = new Map();  // name -> 'passed' | 'failed' | 'skipped'
    this.started = Date.now();
  }

  async check(name, {timeoutMs = 60000, needs = []} = {}, body) {
    const missing = needs.filter((n) => this.results.get(n) !== 'passed');
    if (missing.length > 0) {
      this.results.set(name, 'skipped');
      console.log(`skip  ${name} (needs: ${missing.join(', ')})`);
      return false;
    }
    const begin = Date.now();
    let timer;
    try {
      await Promise.race([
        Promise.resolve().then(body),
        new Promise((_, reject) => {
          timer = setTimeout(() => reject(new Error(`took longer than ${timeoutMs / 1000} s`)), timeoutMs);
        }),
      ]);
      this.results.set(name, 'passed');
      console.log(`ok    ${name} (${seconds(Date.now() - begin)})`);
      return true;
    } catch (error) {
      this.results.set(name, 'failed');
      console.log(`FAIL  ${name} (${seconds(Date.now() - begin)})`);
      for (const line of String(error && error.stack || error).split('\n').slice(0, 8)) console.log(`      ${line}`);
      return false;
    } finally {
      clearTimeout(timer);
    }
  }

  count(kind) {
    return [...this.results.values()].filter((r) => r === kind).length;
  }

  /// Prints the closing line; returns the process exit code.
  finish() {
    const passed = this.count('passed');
    const failed = this.count('failed');
    const skipped = this.count('skipped');
    console.log(`browser test took ${seconds(Date.now() - this.started)}`);
    console.log(`${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ''));
    return failed > 0 || skipped > 0 || passed === 0 ? 1 : 0;
  }
}

function seconds(ms) {
  return `${(ms / 1000).toFixed(1)} s`;
}

module.exports = {Suite};

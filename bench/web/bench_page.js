// The benchmark's side of the page, loaded after paddleball_page.js and
// before the program: it passes the address's games= and keys= to the
// program as its arguments, times on the browser's main thread what the page
// does for the program, and collects the program's report lines. What it
// found is in window.paddleballBench for bench/web/run.mjs.
//
// A window cycle's main-thread cost is the page's draw call for that cycle
// (the copy into the ImageData and putImageData) plus whatever the page did
// for the program since the cycle before: its other calls (focus, full
// screen, wake lock) and its key, focus and full-screen handlers, which hand
// their events to the program for the window thread's next cycle.
'use strict';
(function () {
  const query = new URLSearchParams(location.search);
  const bench = {
    lines: [],  // the program's report lines, "bench: ..."
    phase: 'start',  // then 'games', 'keys' and 'end' as the program reports them
    cycles: { start: [], games: [], keys: [], end: [] },  // ms per cycle that drew
    control: { start: [], games: [], keys: [], end: [] },  // ms of the control per cycle
    handled: 0,  // the page's event handlers run
    draws: 0,
    exitStatus: null,
  };
  window.paddleballBench = bench;
  // Promises for the driving script, so that it waits without polling the
  // page: the program reaching a phase (or ending), the next drawn cycle.
  let waiting = [];
  function settle() {
    const still = [];
    for (const wait of waiting) {
      if (wait.done()) wait.resolve(); else still.push(wait);
    }
    waiting = still;
  }
  function when(done) {
    return done() ? Promise.resolve() : new Promise((resolve) => waiting.push({ done, resolve }));
  }
  bench.reached = (phase) => when(() => bench.phase === phase || bench.exitStatus !== null);
  bench.nextDraw = () => {
    const draws = bench.draws;
    return when(() => bench.draws > draws || bench.exitStatus !== null);
  };
  Module.arguments = [query.get('games') || '5', query.get('keys') || '0'];

  let pending = 0;  // ms spent for the program since the last draw
  let depth = 0;  // a page call that calls another is timed once
  function timed(call) {
    return function (...args) {
      if (depth > 0) return call.apply(this, args);
      depth += 1;
      const start = performance.now();
      try {
        return call.apply(this, args);
      } finally {
        pending += performance.now() - start;
        depth -= 1;
      }
    };
  }

  const page = Module.paddleballPage;
  for (const name of Object.keys(page)) {
    if (typeof page[name] !== 'function' || name.startsWith('console')) continue;
    page[name] = timed(page[name]);
  }
  // Beside each cycle, a control: the same fixed work every time (a copy of
  // 64 KiB), whose slow runs show what the machine, not the page, adds to
  // a few cycles (another process running on the core, the collector).
  const controlFrom = new Uint8Array(65536).fill(1);
  const controlTo = new Uint8Array(65536);
  const draw = page.draw;
  page.draw = function (...args) {
    const result = draw.apply(this, args);
    bench.cycles[bench.phase].push(pending);
    bench.draws += 1;
    pending = 0;
    const start = performance.now();
    controlTo.set(controlFrom);
    bench.control[bench.phase].push(performance.now() - start);
    settle();
    return result;
  };

  // The program's standard output, a line at a time; the console writes
  // are the benchmark's own report and are not timed.
  let partial = '';
  const consoleWrite = page.consoleWrite;
  page.consoleWrite = function (text) {
    partial += text;
    let end;
    while ((end = partial.indexOf('\n')) >= 0) {
      const line = partial.slice(0, end);
      partial = partial.slice(end + 1);
      if (!line.startsWith('bench: ')) continue;
      bench.lines.push(line);
      if (line === 'bench: games') bench.phase = 'games';
      if (line === 'bench: keys') bench.phase = 'keys';
      if (line === 'bench: end') bench.phase = 'end';
      settle();
    }
    return consoleWrite.call(this, text);
  };

  // The page's own handlers, registered before this script: a capture
  // listener on the same target runs before them, one registered now in the
  // bubbling phase after them.
  let handlerStart = 0;
  function timeHandlers(target, type) {
    target.addEventListener(type, () => { handlerStart = performance.now(); }, true);
    target.addEventListener(type, () => {
      pending += performance.now() - handlerStart;
      bench.handled += 1;
    });
  }
  for (const type of ['keydown', 'keyup', 'focus', 'blur']) timeHandlers(window, type);
  for (const type of ['visibilitychange', 'fullscreenchange']) timeHandlers(document, type);

  const onExit = Module.onExit;
  Module.onExit = (code) => {
    onExit(code);
    bench.exitStatus = code;
    settle();
  };
  const onAbort = Module.onAbort;
  Module.onAbort = (what) => {
    onAbort(what);
    bench.exitStatus = 'aborted: ' + what;
    settle();
  };
})();

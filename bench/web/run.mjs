// Drives the browser's benchmark (bench/web/) in headless Chromium and prints
// its figures against their goals: whole games in the page on the null
// back-end, "DirectX" and "GDI", as game frames per second against the
// native null game; the browser main thread's work per window cycle; the
// zipped site's size. Run by bench/run.sh.
// Usage: node bench/web/run.mjs BENCH_SITE [--native JSON] [--zip FILE] [--rounds N] [--games N]
//   JSON: Google Benchmark's JSON output of the native suite, for
//   game/null/24206_frames. Puppeteer-core comes from tests/web (npm ci there).
import { spawn } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const args = process.argv.slice(2);
function option(name, fallback) {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const [value] = args.splice(at, 2).slice(1);
  return value;
}
const nativeJson = option('--native', null);
const zipFile = option('--zip', null);
const rounds = Number(option('--rounds', '2'));
const games = Number(option('--games', '5'));
const [site] = args;
if (!site) {
  console.error('usage: node bench/web/run.mjs BENCH_SITE [--native JSON] [--zip FILE] ' +
    '[--rounds N] [--games N]');
  process.exit(2);
}

const GAME_FRAMES = 24206;
const BACKENDS = ['null', 'DirectX', 'GDI'];
const KEY_PRESSES = 40;
const LIMIT_MS = 300000;  // generous: a page that has not reported by then is stuck

const requireFromTests = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const { default: puppeteer } = await import(
  pathToFileURL(requireFromTests.resolve('puppeteer-core')).href);

// The promise, or an error once LIMIT_MS has passed.
function withLimit(promise, what) {
  let timer;
  const limit = new Promise((_, fail) => {
    timer = setTimeout(() => fail(new Error(`${what}: nothing after ${LIMIT_MS} ms`)), LIMIT_MS);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

// The static server with the isolation headers; resolves to its address.
function serve(folder) {
  const server = spawn(process.execPath,
    [new URL('../../tools/serve_site.mjs', import.meta.url).pathname, folder, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((done, fail) => {
    let printed = '';
    server.stdout.on('data', (data) => {
      printed += data;
      const address = printed.match(/http:\/\/\S+/);
      if (address) done({ server, address: address[0] });
    });
    server.once('exit', (code) => fail(new Error('the server ended with ' + code)));
  });
}

// One page load: the games timed on one back-end, then (for a window) the
// keys typed until the program ends. Returns the games' seconds and the
// page's main-thread cost per cycle.
async function runPage(browser, address, backend) {
  const withKeys = backend !== 'null';
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(`${address}index.html?QZGFX=${backend}&games=${games}&keys=${withKeys ? 1 : 0}`);
  // The page's own promises, so that nothing polls the page while it plays.
  const pageWait = (what, ...args) => withLimit(page.evaluate(
    (call, callArgs) => window.paddleballBench[call](...callArgs), what, args), `${backend} ${what}`);
  const phaseIs = (phase) => pageWait('reached', phase);
  // The browser's own account of the page's main thread over the games:
  // the time its tasks took (all its work: the program's calls with the
  // proxying around them, the page's frames, the collector) and the part
  // that ran script.
  await phaseIs('games');
  const before = await page.metrics();
  await phaseIs(withKeys ? 'keys' : 'end');
  const after = await page.metrics();
  const use = {
    taskMs: (after.TaskDuration - before.TaskDuration) * 1000,
    scriptMs: (after.ScriptDuration - before.ScriptDuration) * 1000,
    wallMs: (after.Timestamp - before.Timestamp) * 1000,
  };
  if (withKeys) {
    for (let i = 0; i < KEY_PRESSES; ++i) {
      await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
      // The next key after the window thread's next drawn cycle.
      await pageWait('nextDraw');
    }
    await page.keyboard.down('Escape');
  }
  await phaseIs('ended');  // no such phase: until the program has ended
  if (withKeys) await page.keyboard.up('Escape');
  const bench = await page.evaluate(() => window.paddleballBench);
  await page.close();
  const seconds = [];
  for (const line of bench.lines) {
    const game = /^bench: game (\d+) frames (\d+) seconds ([\d.]+)$/.exec(line);
    if (game && Number(game[2]) !== GAME_FRAMES) problems.push(`a game of ${game[2]} frames`);
    if (game) seconds.push(Number(game[3]));  // the warm-up game says so and does not match
    if (line.startsWith('bench: error')) problems.push(line);
  }
  if (bench.exitStatus !== 0) problems.push('exit status ' + bench.exitStatus);
  if (withKeys && !bench.lines.includes('bench: keys ended')) problems.push('Escape was not seen');
  if (problems.length) throw new Error(`${backend}: ${problems.join('; ')}`);
  return { seconds, play: bench.cycles.games, keys: bench.cycles.keys,
    control: [...bench.control.games, ...bench.control.keys], use };
}

function sorted(values) {
  return [...values].sort((a, b) => a - b);
}
function median(values) {
  const s = sorted(values);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}
function percentile(values, p) {
  const s = sorted(values);
  return s[Math.min(s.length - 1, Math.ceil(p / 100 * s.length) - 1)];
}
function mean(values) {
  return values.reduce((a, b) => a + b, 0) / values.length;
}
const fps = (seconds) => GAME_FRAMES / seconds;
const whole = (n) => Math.round(n).toLocaleString('en');
const percent = (n) => (n * 100).toFixed(1) + ' %';
const verdict = (met) => (met ? 'met' : 'NOT MET');

function nativeNullFps() {
  if (!nativeJson) return null;
  try {
    const report = JSON.parse(readFileSync(nativeJson, 'utf8'));
    const run = report.benchmarks.find((b) => b.name.startsWith('game/null/24206_frames') &&
      b.run_type === 'iteration');
    if (!run) return null;
    const unit = { ns: 1e-9, us: 1e-6, ms: 1e-3, s: 1 }[run.time_unit];
    return fps(run.real_time * unit);
  } catch {
    return null;
  }
}

const { server, address } = await serve(resolve(site));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  protocolTimeout: LIMIT_MS * 2,
  defaultViewport: { width: 1000, height: 900, deviceScaleFactor: 1 },
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), '--disable-gpu',
    '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const version = await browser.version();
const results = Object.fromEntries(BACKENDS.map((b) => [b,
  { seconds: [], play: [], keys: [], control: [], taskMs: 0, scriptMs: 0, wallMs: 0 }]));
try {
  for (let round = 0; round < rounds; ++round) {
    for (const backend of BACKENDS) {
      const run = await runPage(browser, address, backend);
      const into = results[backend];
      into.seconds.push(...run.seconds);  // the warm-up game is not among them
      into.play.push(...run.play);
      into.keys.push(...run.keys);
      into.control.push(...run.control);
      into.taskMs += run.use.taskMs;
      into.scriptMs += run.use.scriptMs;
      into.wallMs += run.use.wallMs;
    }
  }
} finally {
  await browser.close();
  server.kill();
}

const native = nativeNullFps();
const browserNull = fps(median(results.null.seconds));
console.log(`\nIn a browser (${version}, headless): ` +
  `${rounds} page loads per back-end, ${games} timed games each after a warm-up`);
console.log('game in        frames/s (median)   range of games         of browser null  of native null');
if (native) console.log(`native null    ${whole(native).padStart(17)}`);
for (const backend of BACKENDS) {
  const s = results[backend].seconds;
  const f = fps(median(s));
  const range = `${whole(fps(Math.max(...s)))} - ${whole(fps(Math.min(...s)))}`;
  const ofNull = backend === 'null' ? '' : percent(f / browserNull);
  const ofNative = native ? percent(f / native) : 'no native figure';
  console.log(`${('browser ' + backend).padEnd(14)} ${whole(f).padStart(17)}   ${range.padEnd(22)} ` +
    `${ofNull.padStart(15)}  ${ofNative.padStart(14)}`);
}
console.log('  goal: browser null >= 70 % of native null: ' +
  (native ? verdict(browserNull / native >= 0.7) : 'not measured (no native figure)'));
for (const backend of ['DirectX', 'GDI']) {
  const share = fps(median(results[backend].seconds)) / browserNull;
  console.log(`  goal: ${backend} >= 95 % of browser null: ${verdict(share >= 0.95)}`);
}

console.log('\nmain thread per window cycle   cycles   mean ms   p99 ms   max ms   goal < 1 ms (p99)');
function cycleRow(what, cycles, goal) {
  const p99 = percentile(cycles, 99);
  console.log(`${what.padEnd(30)} ${String(cycles.length).padStart(6)} ` +
    `${mean(cycles).toFixed(3).padStart(9)} ${p99.toFixed(3).padStart(8)} ` +
    `${Math.max(...cycles).toFixed(3).padStart(8)}   ${goal ? verdict(p99 < 1) : ''}`);
}
for (const backend of ['DirectX', 'GDI']) {
  const { play, keys, control } = results[backend];
  if (play.length) cycleRow(`${backend}, play, no key`, play, true);
  if (keys.length) cycleRow(`${backend}, play, keys typed`, keys, true);
  if (control.length) cycleRow('  control: a 64 KiB copy', control, false);
}

// All of the main thread's tasks while the games ran, as the browser
// counts them (wall time, so a task that waited for a core counts that too).
console.log('\nmain thread tasks while the games ran   ms/s   of which script   per drawn cycle ms');
for (const backend of BACKENDS) {
  const { taskMs, scriptMs, wallMs, play } = results[backend];
  const perCycle = play.length ? (taskMs / play.length).toFixed(3) : '';
  console.log(`${backend.padEnd(38)} ${(taskMs / wallMs * 1000).toFixed(1).padStart(5)} ` +
    `${(scriptMs / wallMs * 1000).toFixed(1).padStart(17)} ${perCycle.padStart(20)}`);
}

if (zipFile) {
  const bytes = statSync(zipFile).size;
  console.log(`\nzipped site ${zipFile}: ${bytes.toLocaleString('en')} bytes ` +
    `(${(bytes / 1000).toFixed(1)} KB), goal < 300 KB: ${verdict(bytes < 300000)}`);
}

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

// The static server with the isolation headers; resolves to its address.
function serve(folder) {
  const server = spawn(process.execPath,
    [new URL('../../tools/serve_site.mjs', import.meta.url).pathname, folder, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((done, fail) => {
    server.stdout.once('data', (data) => done({ server, address: String(data).trim() }));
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
  const phaseIs = (phase) => page.waitForFunction(
    (wanted) => window.paddleballBench && (window.paddleballBench.phase === wanted ||
      window.paddleballBench.exitStatus !== null), { timeout: LIMIT_MS, polling: 20 }, phase);
  if (withKeys) {
    await phaseIs('keys');
    for (let i = 0; i < KEY_PRESSES; ++i) {
      const draws = await page.evaluate(() => window.paddleballBench.draws);
      await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
      // The next key after the window thread's next drawn cycle.
      await page.waitForFunction((before) => window.paddleballBench.draws > before ||
        window.paddleballBench.exitStatus !== null, { timeout: LIMIT_MS, polling: 2 }, draws);
    }
    await page.keyboard.down('Escape');
  }
  await page.waitForFunction(() => window.paddleballBench && window.paddleballBench.exitStatus !== null,
    { timeout: LIMIT_MS, polling: 50 });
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
  return { seconds, play: bench.cycles.games, keys: bench.cycles.keys, handled: bench.handled };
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
  defaultViewport: { width: 1000, height: 900, deviceScaleFactor: 1 },
  args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), '--disable-gpu',
    '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
const version = await browser.version();
const results = Object.fromEntries(BACKENDS.map((b) => [b, { seconds: [], play: [], keys: [] }]));
try {
  for (let round = 0; round < rounds; ++round) {
    for (const backend of BACKENDS) {
      const run = await runPage(browser, address, backend);
      const into = results[backend];
      into.seconds.push(...run.seconds.slice(1));  // the first is the warm-up
      into.play.push(...run.play);
      into.keys.push(...run.keys);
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
for (const backend of ['DirectX', 'GDI']) {
  for (const [what, cycles] of [['play', results[backend].play], ['keys', results[backend].keys]]) {
    if (cycles.length === 0) continue;
    const p99 = percentile(cycles, 99);
    console.log(`${(backend + ', ' + (what === 'play' ? 'play, no key' : 'play, keys typed')).padEnd(30)} ` +
      `${String(cycles.length).padStart(6)} ${mean(cycles).toFixed(3).padStart(9)} ` +
      `${p99.toFixed(3).padStart(8)} ${Math.max(...cycles).toFixed(3).padStart(8)}   ${verdict(p99 < 1)}`);
  }
}

if (zipFile) {
  const bytes = statSync(zipFile).size;
  console.log(`\nzipped site ${zipFile}: ${bytes.toLocaleString('en')} bytes ` +
    `(${(bytes / 1000).toFixed(1)} KB), goal < 300 KB: ${verdict(bytes < 300000)}`);
}

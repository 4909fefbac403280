// End-to-end runs of the browser version in headless Chromium: the site
// served by tools/serve_site.mjs on a free port of 127.0.0.1, real key events
// and mouse clicks, and pixel-exact screenshots of the canvas.
//
// Usage: node e2e.mjs SCENARIO SITE_FOLDER ENDING_PICTURE_PROGRAM [QUERY]
//   ENDING_PICTURE_PROGRAM writes the picture the canvas must show at the
//   ending (tests/e2e/ending_picture.cpp, built for Node); QUERY is the
//   page address's query, such as "?QZGFX=gdi".
//
// A whole game lasts about a second when no key is held: the game has no
// frame pace. Where a scenario needs it to last, it holds cursor up and
// cursor down from the moment the page has loaded: the paddle stays where it
// is, every frame waits twice 1 ms, and the ball crawls until they are let go.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

const [scenario, site, endingProgram, query = ''] = process.argv.slice(2);
const top = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

const WIDTH = 800;
const HEIGHT = 600;
const PADDLE_RIGHT = 202;  // the paddle bar's right column
const PADDLE_START_TOP = 300;
const PADDLE_HEIGHT = 196;
const WHITE = 0xffffff;
// With both cursor keys held a picture may show the paddle between a frame's
// two key steps, one row up.
const STEP_ROWS = 2;
const near = (top, expected) => top !== undefined && Math.abs(top - expected) <= STEP_ROWS;

let failures = 0;
function fail(text) {
  console.log(`FAIL: ${text}`);
  failures += 1;
}
function note(text) {
  console.log(`  ${text}`);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls check() until it gives something other than undefined; undefined
// after timeoutMs.
async function waitFor(check, timeoutMs, stepMs = 20) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const found = await check();
    if (found !== undefined) return found;
    if (Date.now() > deadline) return undefined;
    await sleep(stepMs);
  }
}

// --- the server and the browser ---------------------------------------------

const cleanups = [];

async function serve(isolation) {
  const args = [join(top, 'tools', 'serve_site.mjs'), site, '0'];
  if (!isolation) args.push('--no-isolation');
  const server = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'inherit'] });
  cleanups.push(() => server.kill());
  let printed = '';
  server.stdout.on('data', (chunk) => { printed += chunk; });
  const address = await waitFor(() => printed.match(/http:\/\/\S+/)?.[0], 10000);
  if (address === undefined) throw new Error('the server did not start');
  return address;
}

// otherTab: a tab opened before the game's, to take the focus from it later.
async function openPage({ isolation = true, viewport = { width: 1000, height: 900 },
  otherTab = false } = {}) {
  const address = await serve(isolation);
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    defaultViewport: { ...viewport, deviceScaleFactor: 1 },
  });
  cleanups.push(() => browser.close());
  const other = otherTab ? await browser.newPage() : null;
  const page = await browser.newPage();
  const messages = [];
  page.on('console', (message) => messages.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => messages.push(`page error: ${error.message}`));
  await page.goto(address + query, { waitUntil: 'load' });
  return { browser, page, other, messages };
}

// --- pictures ---------------------------------------------------------------

// The canvas as red, green, blue words, width by height.
async function canvasPicture(page) {
  const canvas = await page.$('#screen');
  return decode(await canvas.screenshot({ type: 'png' }));
}

function decode(png) {
  const image = PNG.sync.read(Buffer.from(png));
  const pixels = new Uint32Array(image.width * image.height);
  for (let i = 0; i < pixels.length; i += 1) {
    pixels[i] = (image.data[i * 4] << 16) | (image.data[i * 4 + 1] << 8) | image.data[i * 4 + 2];
  }
  return { width: image.width, height: image.height, pixels };
}

function readPpm(file) {
  const bytes = readFileSync(file);
  const header = bytes.toString('latin1', 0, 20).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const width = Number(header[1]);
  const height = Number(header[2]);
  const start = header[0].length;
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; i += 1) {
    const at = start + i * 3;
    pixels[i] = (bytes[at] << 16) | (bytes[at + 1] << 8) | bytes[at + 2];
  }
  return { width, height, pixels };
}

function samePicture(a, b) {
  if (a.width !== b.width || a.height !== b.height) return false;
  return a.pixels.every((pixel, i) => pixel === b.pixels[i]);
}

function differences(a, b) {
  let count = 0;
  for (let i = 0; i < a.pixels.length; i += 1) if (a.pixels[i] !== b.pixels[i]) count += 1;
  return count;
}

function expectedEnding() {
  const folder = mkdtempSync(join(tmpdir(), 'paddleball-web-'));
  cleanups.push(() => rmSync(folder, { recursive: true, force: true }));
  const file = join(folder, 'ending.ppm');
  execFileSync(process.execPath, ['--no-experimental-fetch', endingProgram, file]);
  return readPpm(file);
}

// The paddle's top row in a column of pixels (top row first): where its
// white bar begins, the only run of 20 white rows or more there (the ball is
// yellow, the message only 16 rows high); undefined when no such bar shows.
const BAR_ROWS = 20;
function paddleTopIn(column, height) {
  let run = 0;
  for (let y = 0; y < height; y += 1) {
    run = column(y) === WHITE ? run + 1 : 0;
    if (run === BAR_ROWS) return y - BAR_ROWS + 1;
  }
  return undefined;
}

// The paddle's top on the canvas, from a screenshot of its bar's column.
async function paddleTop(page) {
  const box = await (await page.$('#screen')).boundingBox();
  const shot = decode(await page.screenshot({
    type: 'png', clip: { x: box.x + PADDLE_RIGHT, y: box.y, width: 1, height: HEIGHT },
  }));
  const top = paddleTopIn((y) => shot.pixels[y], HEIGHT);
  // A bar that starts at the canvas's top edge may begin above it.
  return top === 0 ? -1 : top;
}

// --- the page's own state ---------------------------------------------------

// The exit status the page reports, and when it was first seen.
async function exitStatus(page, timeoutMs) {
  return waitFor(async () => {
    const text = await page.$eval('#status', (element) => element.textContent);
    const found = text.match(/exit status (-?\d+)/);
    return found ? { code: Number(found[1]), at: Date.now(), text } : undefined;
  }, timeoutMs);
}

// When the canvas first showed the ending picture exactly.
async function endingSeen(page, ending, timeoutMs) {
  let last = null;
  const at = await waitFor(async () => {
    last = await canvasPicture(page);
    return samePicture(last, ending) ? Date.now() : undefined;
  }, timeoutMs, 50);
  if (at === undefined && last) {
    fail(`the canvas never showed the ending picture (${differences(last, ending)} pixels differ)`);
  }
  return at;
}

async function holdBoth(page) {
  await page.keyboard.down('ArrowUp');
  await page.keyboard.down('ArrowDown');
}

async function releaseBoth(page) {
  await page.keyboard.up('ArrowUp');
  await page.keyboard.up('ArrowDown');
}

// The paddle at its start, seen on the canvas.
async function waitPaddleDrawn(page) {
  const top = await waitFor(async () => ((await paddleTop(page)) === PADDLE_START_TOP ? true : undefined),
    15000);
  if (top === undefined) fail(`the paddle never showed at row ${PADDLE_START_TOP}`);
  return top !== undefined;
}

// After a key press the ending is cut short: the program ends within a
// second of the ending reaching the canvas.
async function checkShortEnding(page, ending) {
  const seen = await endingSeen(page, ending, 60000);
  const status = await exitStatus(page, 30000);
  if (status === undefined) return fail('the page never reported the exit status');
  if (status.code !== 0) fail(`exit status ${status.code}, expected 0`);
  if (seen !== undefined) {
    note(`the program ended ${status.at - seen} ms after the ending showed`);
    if (status.at - seen > 1000) fail('the ending was not cut short');
  }
  // The program ends a few milliseconds after its last drawing: the canvas
  // keeps that, not the picture of a cycle before.
  if (!samePicture(await canvasPicture(page), ending)) fail('the canvas did not keep the ending');
}

function checkQuiet(messages) {
  if (messages.length > 0) fail(`the browser's console got: ${messages.join(' | ')}`);
}

// --- scenarios ----------------------------------------------------------------

const scenarios = {
  // Title, canvas, the ending exact for about 5 s with no key, the exit status
  // on the page and the last picture kept; nothing in the browser's console.
  async ending() {
    const ending = expectedEnding();
    const { page, messages } = await openPage();
    const title = await page.title();
    if (title !== 'paddleball') fail(`the page is titled "${title}"`);
    const canvas = await page.$eval('#screen', (element) => {
      const box = element.getBoundingClientRect();
      return [element.width, element.height, box.width, box.height];
    });
    if (canvas.join() !== [WIDTH, HEIGHT, WIDTH, HEIGHT].join()) {
      fail(`the canvas is ${canvas[0]}x${canvas[1]} shown at ${canvas[2]}x${canvas[3]}`);
    }
    const seen = await endingSeen(page, ending, 30000);
    const status = await exitStatus(page, 20000);
    if (status === undefined) return fail('the page never reported the exit status');
    note(`the page says: ${status.text}`);
    if (status.code !== 0) fail(`exit status ${status.code}, expected 0`);
    if (seen !== undefined) {
      const shown = status.at - seen;
      note(`the ending showed for ${shown} ms`);
      if (shown < 4500 || shown > 8000) fail(`the ending showed for ${shown} ms, expected about 5000`);
    }
    if (!samePicture(await canvasPicture(page), ending)) fail('the canvas lost the last picture');
    if (await page.$eval('#again', (element) => element.hidden)) fail('no offer to play again');
    checkQuiet(messages);
  },

  // The null back-end: no window on the canvas, keys change nothing, and the
  // final wait runs its full 5 s.
  async null_backend() {
    const { page, messages } = await openPage();
    const started = Date.now();
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('KeyX');
    const status = await exitStatus(page, 30000);
    if (status === undefined) return fail('the page never reported the exit status');
    if (status.code !== 0) fail(`exit status ${status.code}, expected 0`);
    note(`the program ran ${status.at - started} ms`);
    if (status.at - started < 5000) fail('the final wait was cut short');
    const picture = await canvasPicture(page);
    if (picture.pixels.some((pixel) => pixel !== 0)) fail('something was drawn on the canvas');
    if (!(await page.$eval('#close', (element) => element.disabled))) fail('the close control is on');
    checkQuiet(messages);
  },

  // Cursor up and down, and keypad 8 and 2, each move the paddle while held.
  async keys() {
    const ending = expectedEnding();
    const { page, messages } = await openPage();
    await holdBoth(page);
    if (!(await waitPaddleDrawn(page))) return;
    // Lets go of one key of a held pair: the paddle moves the other's way.
    // Presses it again once seen, which stops the paddle.
    const moves = async (letGo, direction, name) => {
      const from = await paddleTop(page);
      await page.keyboard.up(letGo);
      const to = await waitFor(async () => {
        const now = await paddleTop(page);
        return now !== undefined && (now - from) * direction > STEP_ROWS ? now : undefined;
      }, 10000, 5);
      await page.keyboard.down(letGo);
      if (to === undefined) return fail(`holding ${name} did not move the paddle`);
      note(`holding ${name} moved the paddle from row ${from} to row ${to}`);
    };
    await moves('ArrowUp', +1, 'cursor down');
    await moves('ArrowDown', -1, 'cursor up');
    await page.keyboard.down('Numpad8');
    await page.keyboard.down('Numpad2');
    await releaseBoth(page);
    await moves('Numpad8', +1, 'keypad 2');
    await moves('Numpad2', -1, 'keypad 8');
    await page.keyboard.up('Numpad8');
    await page.keyboard.up('Numpad2');
    await checkShortEnding(page, ending);
    checkQuiet(messages);
  },

  // A key pressed during the final wait ends it at once.
  async key_press() {
    const ending = expectedEnding();
    const { page, messages } = await openPage();
    const seen = await endingSeen(page, ending, 30000);
    if (seen === undefined) return;
    await page.keyboard.press('KeyX');
    const pressed = Date.now();
    const status = await exitStatus(page, 20000);
    if (status === undefined) return fail('the page never reported the exit status');
    note(`the program ended ${status.at - pressed} ms after the key`);
    if (status.at - pressed > 1000) fail('the key did not cut the wait short');
    checkQuiet(messages);
  },

  // Modifier keys alone are no key press: the final wait runs on.
  async modifier_alone() {
    const ending = expectedEnding();
    const { page, messages } = await openPage();
    const seen = await endingSeen(page, ending, 30000);
    if (seen === undefined) return;
    for (const key of ['Shift', 'Control', 'Alt', 'Meta', 'ShiftRight', 'CapsLock']) {
      await page.keyboard.press(key);
    }
    const status = await exitStatus(page, 20000);
    if (status === undefined) return fail('the page never reported the exit status');
    note(`the ending showed for ${status.at - seen} ms`);
    if (status.at - seen < 4500) fail('a modifier key alone cut the wait short');
    checkQuiet(messages);
  },

  // The page's close control during the final wait cuts it short; the
  // program is not closed by it otherwise.
  async close_control() {
    const ending = expectedEnding();
    const { page, messages } = await openPage();
    const seen = await endingSeen(page, ending, 30000);
    if (seen === undefined) return;
    if (await page.$eval('#status', (element) => /exit status/.test(element.textContent))) {
      return fail('the program ended before the close control was clicked');
    }
    await page.click('#close');
    const clicked = Date.now();
    const status = await exitStatus(page, 20000);
    if (status === undefined) return fail('the page never reported the exit status');
    if (status.code !== 0) fail(`exit status ${status.code}, expected 0`);
    note(`the program ended ${status.at - clicked} ms after the click`);
    if (status.at - clicked > 1000) fail('the close control did not cut the wait short');
    checkQuiet(messages);
  },

  // Another tab takes the focus while a key moves the paddle: the key counts
  // as let go, and the paddle stops.
  async focus_lost() {
    // The other tab is opened beforehand: the paddle moves fast once it moves.
    const { page, other, messages } = await openPage({ otherTab: true });
    await holdBoth(page);
    if (!(await waitPaddleDrawn(page))) return;
    await page.keyboard.up('ArrowUp');  // cursor down alone: the paddle moves down
    const moving = await waitFor(async () => {
      const now = await paddleTop(page);
      return now !== undefined && now > PADDLE_START_TOP ? now : undefined;
    }, 10000, 5);
    if (moving === undefined) return fail('holding cursor down did not move the paddle');
    await other.bringToFront();
    const hidden = await waitFor(async () => ((await page.evaluate(() => document.visibilityState)) === 'hidden'
      ? Date.now() : undefined), 5000, 5);
    if (hidden === undefined) return fail('the game\'s tab stayed on show behind the other tab');
    // Read while the page is in the background (a screenshot would bring it
    // to the front), until the ending replaces the paddle. The window learns
    // of the focus within a few of its cycles; from then on the paddle stays.
    const SETTLE_MS = 300;
    const settled = [];
    for (;;) {
      const [top, ending] = await page.evaluate((x, height, barRows) => {
        // The canvas copied to a canvas of the test's own and read there, so
        // that the page's canvas is never read back.
        const copy = new OffscreenCanvas(x + 1, height);
        const context = copy.getContext('2d', { willReadFrequently: true });
        context.drawImage(document.getElementById('screen'), 0, 0);
        const data = context.getImageData(x, 0, 1, height).data;
        const cell = context.getImageData(0, 0, 8, 16).data;  // the message's first letter
        let message = false;
        for (let i = 0; i < cell.length; i += 4) {
          if (cell[i] === 255 && cell[i + 1] === 255 && cell[i + 2] === 255) message = true;
        }
        let run = 0;
        for (let y = 0; y < height; y += 1) {
          run = data[y * 4] === 255 && data[y * 4 + 1] === 255 && data[y * 4 + 2] === 255 ? run + 1 : 0;
          if (run === barRows) return [y - barRows + 1, message];
        }
        return [null, message];
      }, PADDLE_RIGHT, HEIGHT, BAR_ROWS);
      if (top === null) {
        if (!ending) fail('with the focus away the paddle left the canvas');
        break;
      }
      if (Date.now() - hidden > SETTLE_MS) settled.push(top);
      if (Date.now() - hidden > 5000) break;
      await sleep(10);
    }
    note(`with the focus away the paddle's top settled at rows ${[...new Set(settled)].join(', ') || '(the game ended first)'}`);
    if (new Set(settled).size > 1) fail('the paddle kept moving with the focus away');
    await page.bringToFront();
    await page.keyboard.up('ArrowDown');
    const status = await exitStatus(page, 30000);
    if (status === undefined) fail('the page never reported the exit status');
    checkQuiet(messages);
  },

  // Alt+Enter takes "DirectX" to full screen, scaled with sharp pixels, and
  // back to the window.
  async alt_enter_directx() {
    const ending = expectedEnding();
    // A screen of twice the canvas: full screen doubles every pixel.
    const { page, messages } = await openPage({ viewport: { width: 2 * WIDTH, height: 2 * HEIGHT } });
    await holdBoth(page);
    if (!(await waitPaddleDrawn(page))) return;
    const altEnter = async () => {
      await page.keyboard.down('Alt');
      await page.keyboard.press('Enter');
      await page.keyboard.up('Alt');
    };
    const fullScreen = () => page.evaluate(() => document.fullscreenElement?.id ?? '');
    await altEnter();
    if (await waitFor(async () => ((await fullScreen()) === 'screen' ? true : undefined), 5000) === undefined) {
      return fail('Alt+Enter did not take the canvas to full screen');
    }
    const shots = [];
    await waitFor(async () => {
      const shot = decode(await page.screenshot({ type: 'png' }));
      if (shots.length === 0 || !samePicture(shot, shots[shots.length - 1])) shots.push(shot);
      return shots.length >= 2 ? true : undefined;
    }, 5000, 100);
    const [shot] = shots;
    if (shot.width !== 2 * WIDTH || shot.height !== 2 * HEIGHT) {
      fail(`the full screen is ${shot.width}x${shot.height}`);
    }
    let blurred = 0;
    for (let y = 0; y < shot.height; y += 2) {
      for (let x = 0; x < shot.width; x += 2) {
        const at = y * shot.width + x;
        const pixel = shot.pixels[at];
        if (shot.pixels[at + 1] !== pixel || shot.pixels[at + shot.width] !== pixel ||
            shot.pixels[at + shot.width + 1] !== pixel) blurred += 1;
      }
    }
    if (blurred > 0) fail(`${blurred} canvas pixels are not sharp 2x2 squares in full screen`);
    const top = paddleTopIn((y) => shot.pixels[(2 * y) * shot.width + 2 * PADDLE_RIGHT], HEIGHT);
    if (!near(top, PADDLE_START_TOP)) fail(`in full screen the paddle's top is at row ${top}`);
    if (shots.length < 2) fail('the picture did not change in full screen: the game is not shown');
    await altEnter();
    if (await waitFor(async () => ((await fullScreen()) === '' ? true : undefined), 5000) === undefined) {
      return fail('Alt+Enter did not bring the canvas back from full screen');
    }
    const box = await (await page.$('#screen')).boundingBox();
    if (box.width !== WIDTH || box.height !== HEIGHT) fail(`back in the window the canvas is ${box.width}x${box.height}`);
    const back = await paddleTop(page);
    if (!near(back, PADDLE_START_TOP)) fail(`back in the window the paddle's top is at row ${back}`);
    await releaseBoth(page);
    // Keys held since the page loaded count as held, not as pressed in the
    // window, and Alt+Enter queues no key: a key press cuts the ending short.
    await page.keyboard.press('KeyX');
    await checkShortEnding(page, ending);
    checkQuiet(messages);
  },

  // "GDI" has no full screen: Alt+Enter leaves the canvas in the window,
  // still showing the game.
  async alt_enter_gdi() {
    const ending = expectedEnding();
    const { page, messages } = await openPage({ viewport: { width: 2 * WIDTH, height: 2 * HEIGHT } });
    await holdBoth(page);
    if (!(await waitPaddleDrawn(page))) return;
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    const before = await canvasPicture(page);
    const changed = await waitFor(async () => (samePicture(await canvasPicture(page), before) ? undefined : true), 5000, 100);
    if (changed === undefined) fail('the canvas stopped showing the game after Alt+Enter');
    if (await page.evaluate(() => document.fullscreenElement !== null)) fail('"GDI" went to full screen');
    const top = await paddleTop(page);
    if (!near(top, PADDLE_START_TOP)) fail(`the paddle is not where it was: its top is at row ${top}`);
    await releaseBoth(page);
    await page.keyboard.press('KeyX');
    await checkShortEnding(page, ending);
    checkQuiet(messages);
  },

  // Served without cross-origin isolation, by a plain static server or as a
  // file, the page says what is wrong and how to serve it, and loads no
  // program.
  async no_isolation() {
    const { browser, page } = await openPage({ isolation: false });
    const file = await browser.newPage();
    await file.goto(`file://${join(site, 'index.html')}`, { waitUntil: 'load' });
    for (const [how, opened] of [['a plain server', page], ['a file', file]]) {
      const text = await opened.$eval('#status', (element) => element.textContent);
      note(`served by ${how}, the page says: ${text}`);
      for (const needed of ['cross-origin isolation', 'Cross-Origin-Opener-Policy: same-origin',
        'Cross-Origin-Embedder-Policy: require-corp']) {
        if (!text.includes(needed)) fail(`served by ${how}, the sentence lacks "${needed}"`);
      }
      if (await opened.evaluate(() => typeof window.Module !== 'undefined')) {
        fail(`served by ${how}, the page loaded the program`);
      }
    }
  },

  // The game's keys do not scroll the page or move the focus.
  async no_scrolling() {
    const { page, messages } = await openPage({ viewport: { width: 1000, height: 400 } });
    const ready = await waitFor(async () => ((await page.$eval('#status',
      (element) => element.textContent)) === '' ? true : undefined), 15000);
    if (ready === undefined) return fail('the program never started');
    for (const key of ['ArrowDown', 'PageDown', 'Space', 'End', 'Numpad2', 'Tab']) {
      await page.keyboard.press(key);
    }
    // Scrolling is animated: look for it a while.
    const scrolled = await waitFor(async () => ((await page.evaluate(() => window.scrollY)) || undefined),
      1000, 50);
    if (scrolled !== undefined) fail(`the keys scrolled the page by ${scrolled} pixels`);
    const focused = await page.evaluate(() => document.activeElement.tagName);
    if (focused !== 'BODY') fail(`the keys moved the focus to a ${focused}`);
    checkQuiet(messages);
  },
};

const run = scenarios[scenario];
if (!run) {
  console.log(`unknown scenario ${scenario}; scenarios: ${Object.keys(scenarios).join(' ')}`);
  process.exit(2);
}
try {
  await run();
} catch (error) {
  fail(error.stack || String(error));
} finally {
  for (const cleanup of cleanups.reverse()) {
    try {
      await cleanup();
    } catch {
      // already gone
    }
  }
}
console.log(failures === 0 ? `${scenario}${query}: passed` : `${scenario}${query}: ${failures} failure(s)`);
process.exit(failures === 0 ? 0 : 1);

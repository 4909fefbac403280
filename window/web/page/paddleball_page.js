// The page around the program: it loads the program once the browser can
// run it, hands it the page's keys, focus, close control and full screen,
// and draws, writes and sounds what the program asks for (window/web/page.cpp).
// The program is paddleball.js beside the page, or the one its script tag
// names in data-program (the benchmark's page loads its own program).
'use strict';
(function () {
  const programFile = (document.currentScript && document.currentScript.dataset.program) ||
    'paddleball.js';
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const titleText = document.getElementById('title');
  const closeButton = document.getElementById('close');
  const status = document.getElementById('status');
  const againButton = document.getElementById('again');
  const consoleText = document.getElementById('console');

  function say(text) {
    status.textContent = text;
  }

  // WebAssembly threads share their memory, which a browser allows only in a
  // page that is cross-origin isolated by the headers it was served with.
  if (self.crossOriginIsolated === false) {
    say('paddleball cannot start: this page was not served with cross-origin isolation, ' +
        'which its WebAssembly threads need. Serve the folder over HTTP with the headers ' +
        '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: ' +
        'require-corp" (bash tools/play.sh --web does), not from a file or a plain static server.');
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof SharedArrayBuffer !== 'function') {
    say('paddleball cannot start: this browser does not run WebAssembly with threads. ' +
        'Open the page in a current Chromium, Firefox or Safari.');
    return;
  }

  let ready = false;  // the program's functions can be called
  let ended = false;
  let active = hasFocus();
  let windowOpen = false;
  let maySwitch = false;  // Alt+Enter may take the window to full screen
  let fullScreenWanted = false;  // what the window was last told
  let picture = null;
  let wakeLock = null;
  let wantAwake = false;
  let audio = null;
  // Keys pressed before the program could take them: code -> [key, modifiers].
  const early = new Map();

  function hasFocus() {
    return document.hasFocus() && document.visibilityState === 'visible';
  }

  // The console: a text area of 80 columns that wraps and keeps its last 25 lines.
  const COLUMNS = 80;
  const LINES = 25;
  let lines = [''];
  let column = 0;
  function consolePut(character) {
    const last = lines.length - 1;
    if (character === '\n') {
      lines.push('');
      column = 0;
    } else if (character === '\r') {
      column = 0;
    } else if (character === '\b') {
      column = Math.max(0, column - 1);
    } else if (character === '\t') {
      do consolePut(' '); while (column % 8 !== 0);
    } else {
      if (column === COLUMNS) {
        lines.push('');
        column = 0;
        consolePut(character);
        return;
      }
      const line = lines[last].padEnd(column);
      lines[last] = line.slice(0, column) + character + line.slice(column + 1);
      column += 1;
    }
    if (lines.length > LINES) lines = lines.slice(lines.length - LINES);
  }

  const page = {
    hasCanvas: () => canvas !== null && context !== null,
    hasFocus,
    openWindow(name, width, height, switchable) {
      if (!page.hasCanvas()) return false;
      document.title = name;
      titleText.textContent = name;
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        canvas.style.width = width + 'px';
        canvas.style.height = height + 'px';
      }
      windowOpen = true;
      maySwitch = switchable;
      closeButton.disabled = false;
      return true;
    },
    closeWindow() {
      windowOpen = false;
      closeButton.disabled = true;
    },
    fullScreen: () => fullScreenWanted,
    draw(heap, address, width, first, rows) {
      if (picture === null || picture.width !== width || picture.height !== canvas.height) {
        picture = context.createImageData(width, canvas.height);
      }
      const start = first * width * 4;
      const end = start + rows * width * 4;
      picture.data.set(heap.subarray(address + start, address + end), start);
      // The rows go on the canvas once per frame of the browser's, however
      // many cycles came before it; at once where the page shows no frames.
      pendingFirst = Math.min(pendingFirst, first);
      pendingEnd = Math.max(pendingEnd, first + rows);
      if (document.hidden) {
        putPending();
      } else if (!frameAsked) {
        frameAsked = true;
        requestAnimationFrame(putPending);
      }
    },
    keepAwake(awake) {
      wantAwake = awake;
      if (awake && wakeLock === null && navigator.wakeLock) {
        navigator.wakeLock.request('screen').then((lock) => {
          wakeLock = lock;
          if (!wantAwake) page.keepAwake(false);
        }, () => {});
      } else if (!awake && wakeLock !== null) {
        wakeLock.release().catch(() => {});
        wakeLock = null;
      }
    },
    consoleClear() {
      lines = [''];
      column = 0;
      consoleText.textContent = '';
    },
    consoleWrite(text) {
      for (const character of text) consolePut(character);
      consoleText.textContent = lines.join('\n');
    },
    tone(frequency, duration) {
      try {
        audio = audio || new AudioContext();
        const oscillator = audio.createOscillator();
        oscillator.frequency.value = frequency;
        oscillator.connect(audio.destination);
        oscillator.start();
        oscillator.stop(audio.currentTime + duration / 1000);
      } catch (error) {
        // A page without sound plays no bell.
      }
    },
  };

  // The band of rows drawn into the picture and not yet on the canvas.
  let pendingFirst = Infinity;
  let pendingEnd = 0;
  let frameAsked = false;
  function putPending() {
    frameAsked = false;
    if (pendingEnd <= pendingFirst) return;
    context.putImageData(picture, 0, 0, 0, pendingFirst, picture.width, pendingEnd - pendingFirst);
    pendingFirst = Infinity;
    pendingEnd = 0;
  }

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.metaKey ? 8 : 0);
  }

  function keyDown(code, key, held, repeat) {
    return Module.ccall('paddleball_key_down', 'number', ['string', 'string', 'number', 'number'],
      [code, key, held, repeat ? 1 : 0]) !== 0;
  }

  // The window follows the page into full screen or out of it when that was
  // not what it asked: the browser refused, or the player left with Escape.
  function matchFullScreen() {
    const now = document.fullscreenElement === canvas;
    if (now === fullScreenWanted) return;
    fullScreenWanted = now;
    if (ready && !ended) Module._paddleball_full_screen_changed();
  }

  // A browser grants full screen only inside the handler of the player's own key.
  function switchFullScreen() {
    if (!windowOpen || !maySwitch) return;
    fullScreenWanted = !fullScreenWanted;
    if (fullScreenWanted) {
      canvas.requestFullscreen().catch(matchFullScreen);
    } else if (document.fullscreenElement) {
      document.exitFullscreen().catch(matchFullScreen);
    }
  }

  function followFocus(now) {
    if (now === active) return;
    active = now;
    if (!now) early.clear();
    if (ready && !ended) Module._paddleball_focus(now ? 1 : 0);
  }

  window.addEventListener('keydown', (event) => {
    if (ended) return;
    if (event.key === 'Enter' && event.altKey && !event.repeat) switchFullScreen();
    if (!ready) {
      if (!event.repeat) early.set(event.code, [event.key, modifiers(event)]);
      return;
    }
    if (keyDown(event.code, event.key, modifiers(event), event.repeat)) event.preventDefault();
  });
  window.addEventListener('keyup', (event) => {
    early.delete(event.code);
    if (ready && !ended) Module.ccall('paddleball_key_up', null, ['string'], [event.code]);
  });
  window.addEventListener('focus', () => followFocus(hasFocus()));
  window.addEventListener('blur', () => followFocus(false));
  document.addEventListener('visibilitychange', () => followFocus(hasFocus()));
  document.addEventListener('fullscreenchange', matchFullScreen);
  closeButton.addEventListener('click', () => {
    closeButton.blur();  // the keys go on to the game, not to the button
    if (ready && !ended) Module._paddleball_close_request();
  });
  againButton.addEventListener('click', () => location.reload());

  function end(text) {
    putPending();  // the last picture stays
    ended = true;
    windowOpen = false;
    closeButton.disabled = true;
    page.keepAwake(false);
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    say(text);
    againButton.hidden = false;
  }

  const query = new URLSearchParams(location.search);
  window.Module = {
    thisProgram: 'paddleball',
    paddleballPage: page,
    // Anything the program writes to its standard streams goes to the console.
    print: (text) => page.consoleWrite(text + '\n'),
    printErr: (text) => page.consoleWrite(text + '\n'),
    preRun: [() => {
      if (query.has('QZGFX')) Module.ENV.QZGFX = query.get('QZGFX');
    }],
    onRuntimeInitialized: () => {
      ready = true;
      say('');
      for (const [code, [key, held]] of early) keyDown(code, key, held, false);
      early.clear();
      if (!active) Module._paddleball_focus(0);
    },
    onExit: (code) => end('The program ended with exit status ' + code + '.'),
    onAbort: (what) => end('The program stopped: ' + what),
  };
  window.focus();
  const program = document.createElement('script');
  program.src = programFile;
  program.onerror = () => say('paddleball cannot start: ' + programFile +
    ' is missing beside this page.');
  document.body.appendChild(program);
})();

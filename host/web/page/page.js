// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: the canvas, the keys, the sound, full screen, hiding the tab and
// the browser's local storage. The program (caza.js, caza.wasm) calls Module.cazaPage; the
// page calls the program's exported functions, and offers window.caza to tests.
'use strict';
(() => {
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const screen = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const soundNotice = notice.textContent; // until the first key starts the sound
  const savedKey = 'caza.saved';
  const dataFiles = ['DEDO.BIN', 'teclaint.bin'];

  let image = null;
  // The game's picture at its native size; the canvas shows it enlarged (fitShown).
  const native = document.createElement('canvas');
  const nativeContext = native.getContext('2d', { alpha: false });
  let frames = 0;
  let samplesMade = 0;
  let ended = false;
  let running = false;
  const held = new Set(); // the codes of the keys held down, released if the page loses focus

  // ---- sound: the samples the game makes, through an audio worklet ------------------------
  const sound = { context: null, node: null, push: null, starting: null };

  // Starts the sound once; a start that fails (no sound device) is tried again at the next key.
  function startSound() {
    if (!sound.starting) {
      sound.starting = setUpSound().catch((error) => {
        console.warn('no sound: ' + error.message);
        sound.starting = null;
      });
    }
    return sound.starting;
  }

  function setUpSound() {
    return (async () => {
      const ctx = new AudioContext({ latencyHint: 'interactive' });
      if (ctx.audioWorklet) {
        await ctx.audioWorklet.addModule('sample_queue.js');
        await ctx.audioWorklet.addModule('speaker_worklet.js');
        const node = new AudioWorkletNode(ctx, 'speaker', {
          numberOfInputs: 0, outputChannelCount: [1],
        });
        node.connect(ctx.destination);
        sound.node = node;
        sound.push = (samples) => {
          const copy = new Int16Array(samples);
          node.port.postMessage(copy, [copy.buffer]);
        };
      } else {
        // Without a worklet (a page served over plain http from another machine), the
        // samples play from the page's own thread.
        const queue = new SampleQueue(ctx.sampleRate);
        const node = ctx.createScriptProcessor(1024, 0, 1);
        node.onaudioprocess = (e) => queue.fill(e.outputBuffer.getChannelData(0));
        node.connect(ctx.destination);
        sound.node = node;
        sound.push = (samples) => queue.push(new Int16Array(samples));
      }
      if (ctx.state !== 'running') await ctx.resume();
      sound.context = ctx;
      if (notice.textContent === soundNotice) notice.textContent = '';
      if (running) Module._caza_web_sound_started(ctx.sampleRate);
    })();
  }

  // ---- the picture ----------------------------------------------------------------------------
  // Sharp pixels at any size without the uneven widths of plain nearest-neighbour scaling: the
  // canvas holds the picture enlarged by whole factors, pixel for pixel, to at least the size
  // it is shown at, and the browser shrinks that the rest of the way with its smooth scaling,
  // which only softens the edges between pixels.
  function fitShown() {
    const shown = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const fx = Math.max(1, Math.ceil((shown.width * ratio) / native.width));
    const fy = Math.max(1, Math.ceil((shown.height * ratio) / native.height));
    if (canvas.width !== native.width * fx || canvas.height !== native.height * fy) {
      canvas.width = native.width * fx;
      canvas.height = native.height * fy;
    }
    context.imageSmoothingEnabled = false;
    context.drawImage(native, 0, 0, canvas.width, canvas.height);
  }
  new ResizeObserver(fitShown).observe(canvas);

  // ---- keys ---------------------------------------------------------------------------------
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else screen.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  // The program's exports are called directly: ccall takes a call made while the game
  // sleeps for the start of another sleep.
  function sendKey(code, pressed, repeat, typed) {
    if (!running) return;
    const size = Module.lengthBytesUTF8(code) + 1;
    const text = Module._malloc(size);
    Module.stringToUTF8(code, text, size);
    Module._caza_web_key(text, pressed ? 1 : 0, repeat ? 1 : 0, typed);
    Module._free(text);
  }

  // The character a press types, as a code point: one character, not with Ctrl (AltGr,
  // which some systems report as Ctrl+Alt, does type).
  function typedBy(e) {
    if (e.metaKey || (e.ctrlKey && !e.altKey)) return 0;
    const chars = [...e.key];
    return chars.length === 1 ? chars[0].codePointAt(0) : 0;
  }

  function onKey(e, pressed) {
    if (pressed) startSound();
    if (ended) {
      if (pressed) location.reload();
      return;
    }
    // F11 and F12 are the page's and the browser's, never the game's.
    if (e.code === 'F11') {
      if (pressed && !e.repeat) toggleFullscreen();
      e.preventDefault();
      return;
    }
    if (e.code === 'F12') return;
    if (pressed) held.add(e.code);
    else held.delete(e.code);
    sendKey(e.code, pressed, e.repeat, pressed ? typedBy(e) : 0);
    // The browser's own shortcuts (Ctrl+R, Ctrl+W...) still work; the game's keys do not
    // scroll the page or open its help.
    if (!e.ctrlKey && !e.metaKey) e.preventDefault();
  }

  window.addEventListener('keydown', (e) => onKey(e, true));
  window.addEventListener('keyup', (e) => onKey(e, false));
  window.addEventListener('blur', () => {
    for (const code of held) sendKey(code, false, false, 0);
    held.clear();
  });
  canvas.addEventListener('pointerdown', () => {
    startSound();
    canvas.focus();
  });

  // The tab closed or left: what the game has settled is kept before it goes.
  window.addEventListener('pagehide', () => {
    if (running) Module._caza_web_leaving();
  });

  // The tab hidden: the game's clock stands still and the sound stops with it.
  document.addEventListener('visibilitychange', () => {
    if (running) Module._caza_web_set_hidden(document.hidden ? 1 : 0);
    if (!sound.context) return;
    if (document.hidden) sound.context.suspend();
    else sound.context.resume();
  });

  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.getElementById('instructions').addEventListener('click', () => {
    startSound();
    sendKey('Digit3', true, false, 0x33);
    setTimeout(() => sendKey('Digit3', false, false, 0), 100);
    canvas.focus();
  });
  // ---- recordings ---------------------------------------------------------------------------
  // Each replay asked for is answered, in order, when the program reports its end.
  const replaysWaiting = [];

  function replay(text, fullSpeed) {
    if (!running || ended) return Promise.reject(new Error('the program is not running'));
    return new Promise((resolve) => {
      replaysWaiting.push(resolve);
      const size = Module.lengthBytesUTF8(text) + 1;
      const copy = Module._malloc(size);
      Module.stringToUTF8(text, copy, size);
      Module._caza_web_replay(copy, fullSpeed ? 1 : 0);
      Module._free(copy);
    });
  }

  function describeReplay(result) {
    if (result.error) return 'The recording cannot be replayed: ' + result.error;
    if (result.diverged) {
      const d = result.diverged;
      return `The replay differs from the recording at line ${d.line} (unit ${d.unit}, screen ` +
        `${d.screen || '-'}): recorded ${d.recorded}, replayed ${d.replayed}.`;
    }
    return (result.ended ? 'The replay has ended' : 'The replay was stopped') +
      `: ${result.checksHeld} checks held, final state ${result.hash}.`;
  }

  const recordingInput = document.getElementById('recording');
  document.getElementById('open-recording').addEventListener('click', () => {
    startSound();
    recordingInput.click();
  });
  recordingInput.addEventListener('change', async () => {
    const file = recordingInput.files[0];
    recordingInput.value = '';
    canvas.focus();
    if (!file) return;
    const result = await replay(await file.text(), false);
    const message = describeReplay(result);
    notice.textContent = message;
    if (result.error || result.diverged) console.warn('caza: ' + message);
  });

  document.getElementById('forget').addEventListener('click', () => {
    try { localStorage.removeItem(savedKey); } catch (error) { /* storage not allowed */ }
    location.reload();
  });

  // ---- what the program calls ---------------------------------------------------------------
  const page = {
    present(rgba, width, height) {
      if (native.width !== width || native.height !== height) {
        native.width = width;
        native.height = height;
        image = null;
      }
      if (!image) image = nativeContext.createImageData(width, height);
      image.data.set(rgba);
      nativeContext.putImageData(image, 0, 0);
      fitShown();
      frames++;
    },
    // ?holdAt=UNIT stops the game's clock at that unit, for a test to look at: -1 for none.
    holdAtUnit() {
      const unit = new URLSearchParams(location.search).get('holdAt');
      return unit === null ? -1 : Number(unit);
    },
    // Whether the tab is hidden as a game starts (later changes come as visibilitychange).
    hidden() {
      return document.hidden;
    },
    // The sample rate of sound started before the program was, 0 if none.
    soundRate() {
      return sound.context ? sound.context.sampleRate : 0;
    },
    sound(samples) {
      samplesMade += samples.length;
      if (sound.push) sound.push(samples);
    },
    loadSaved() {
      try { return localStorage.getItem(savedKey) || ''; } catch (error) { return ''; }
    },
    storeSaved(text) {
      try { localStorage.setItem(savedKey, text); } catch (error) { /* storage not allowed */ }
    },
    replayStarted(fullSpeed) {
      notice.textContent = fullSpeed ? 'Replaying a recording at full speed...'
        : 'Replaying a recording: Esc ends it.';
    },
    replayEnded(result) {
      const resolve = replaysWaiting.shift();
      if (resolve) resolve(result);
    },
    warned(message) {
      console.warn('caza: ' + message);
    },
    failed(message) {
      notice.textContent = 'caza: ' + message;
      console.error('caza: ' + message);
    },
    ended() {
      ended = true;
      notice.textContent = 'The game has ended. Press a key to play again.';
    },
  };

  // The data files are fetched into the program's file system before it starts.
  function loadDataFiles() {
    Module.addRunDependency('data files');
    Promise.all(dataFiles.map((name) => fetch(name).then((r) => {
      if (!r.ok) throw new Error('cannot load ' + name + ' (' + r.status + ')');
      return r.arrayBuffer();
    }))).then((contents) => {
      Module.FS.mkdir('/data');
      dataFiles.forEach((name, i) => Module.FS.writeFile('/data/' + name, new Uint8Array(contents[i])));
      Module.removeRunDependency('data files');
    }).catch((error) => page.failed(error.message));
  }

  window.Module = {
    cazaPage: page,
    preRun: [loadDataFiles],
    onRuntimeInitialized() {
      running = true;
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };

  // ---- for tests --------------------------------------------------------------------------
  window.caza = {
    // Plays a recording (the text of a --record file) as fast as it goes, from a fresh game;
    // a Promise of how it ended: { hash, checksHeld, ended, unit }, with `diverged` where a
    // check did not hold, or `error` for a recording that cannot be played.
    replay: (text) => replay(text, true),
    state: () => (running ? JSON.parse(Module.UTF8ToString(Module._caza_web_state()) || 'null') : null),
    frames: () => frames,
    // The picture as the game drew it, at its native size.
    picture: () => nativeContext.getImageData(0, 0, native.width, native.height),
    soundRate: () => (sound.context ? sound.context.sampleRate : 0),
    samplesMade: () => samplesMade,
    // How the sound has fared: times the queue ran dry, samples waiting, the card's latency.
    soundStats: () => new Promise((resolve) => {
      if (!sound.node || !sound.node.port) return resolve(null);
      sound.node.port.onmessage = (e) => resolve({ ...e.data,
        rate: sound.context.sampleRate,
        latency: (sound.context.baseLatency || 0) + (sound.context.outputLatency || 0) });
      sound.node.port.postMessage('stats');
    }),
  };
})();

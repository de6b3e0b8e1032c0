// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: the canvas, the keys, the sound, full screen, hiding the tab and
// the browser's local storage. The program (caza.js, caza.wasm) calls Module.cazaPage; the
// page calls the program's exported functions, and offers window.caza to tests.
'use strict';
(() => {
  const canvas = document.getElementById('canvas');
  // Desynchronized: each picture goes to the display compositor on its own, without the
  // page's compositor redrawing the page around it (a third of the picture's cost).
  const context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const screen = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const storageNotice = document.getElementById('storage-notice');
  const pausedSign = document.getElementById('paused');
  const playAgainButton = document.getElementById('play-again');
  const soundNotice = notice.textContent; // until the first key starts the sound
  const savedKey = 'caza.saved';
  // A damaged text is kept under this key (then -2, -3...) until the player forgets it, as the
  // desktop keeps a damaged save file beside the new one.
  const damagedKey = 'caza.saved.damaged';
  // Larger files are refused before they are read: a day of play records to about 16 MB.
  const largestRecording = 16 * 1024 * 1024;
  const recordingChunk = 1024 * 1024;
  const dataFiles = ['DEDO.BIN', 'teclaint.bin'];

  let frames = 0;
  let ended = false;
  let running = false;
  const held = new Set(); // the codes of the keys held down, released if the page loses focus
  // The keys whose press the page took for itself (leaving full screen, playing again): their
  // repeats and their release stay out of the game too.
  const taken = new Set();

  // ---- sound: the speaker's changes, played by an audio worklet (sound.js) ----------------
  const startSoundSoon = () => cazaSound.startSoon((rate) => {
    if (notice.textContent === soundNotice) notice.textContent = '';
    if (running) toProgram(Module._caza_web_sound_started, rate);
  });

  // ---- the picture ----------------------------------------------------------------------------
  // The canvas holds the game's picture at its native size, and the browser enlarges it pixel
  // for pixel (page.css: image-rendering: pixelated) to the place the program lays out for it,
  // as the window lays out its own for the scaling chosen (sharp: the largest 4:3 rectangle,
  // or whole factors where they fill nearly as much; exact: whole factors alone, on black;
  // fill: the 4:3 rectangle). Each picture brings only the rows that changed.
  const shownAs = { scaling: 'sharp', look: 'plain' }; // the options' choice
  // The room the picture is placed in: the whole screen, or the part of it the page's layout
  // leaves free (the touch controls take the rest, touch.css).
  const room = document.createElement('div');
  room.id = 'picture-room';
  screen.prepend(room);
  function placePicture() {
    if (!running) return;
    const ratio = window.devicePixelRatio || 1;
    const output = screen.getBoundingClientRect();
    const free = room.getBoundingClientRect();
    const left = Math.round((free.left - output.left) * ratio);
    const top = Math.round((free.top - output.top) * ratio);
    const size = Module.lengthBytesUTF8(shownAs.scaling) + 1;
    const place = Module._malloc(16 + size);
    Module.stringToUTF8(shownAs.scaling, place + 16, size);
    Module._caza_web_place_picture(place + 16, canvas.width, canvas.height,
      Math.round(free.width * ratio), Math.round(free.height * ratio), place);
    const [x, y, w, h] = Module.HEAP32.subarray(place >> 2, (place >> 2) + 4);
    Module._free(place);
    Object.assign(canvas.style, { left: `${(left + x) / ratio}px`,
      top: `${(top + y) / ratio}px`, width: `${w / ratio}px`, height: `${h / ratio}px` });
  }
  // A replay watched in real time: its pace on buttons over the foot of the picture, each as
  // its key does (Space, 1, 2, 4, Esc), the one of the pace it runs at pressed.
  const paceBar = document.getElementById('replay-pace');
  const pauseButton = document.getElementById('replay-pause');
  room.append(paceBar);
  const watching = { paused: false, speed: 1 };
  for (const button of paceBar.querySelectorAll('button')) {
    button.addEventListener('click', () => {
      startSoundSoon();
      if (running) toProgram(Module._caza_web_replay_control, Number(button.dataset.control));
      canvas.focus();
    });
  }
  const placing = new ResizeObserver(placePicture);
  placing.observe(screen);
  placing.observe(room);
  // A canvas whose picture the browser dropped (its graphics memory lost) gets all of it again.
  canvas.addEventListener('contextrestored', () => {
    if (running) toProgram(Module._caza_web_redraw);
  });

  // ---- the program's sleeps -----------------------------------------------------------------
  // The program sleeps until its next step is due, or, with nothing due (the game paused, the
  // tab hidden, the game ended), until the page calls it: each call wakes it.
  const sleeper = { wakeUp: null, timer: null };

  function sleep(milliseconds, wakeUp) {
    sleeper.wakeUp = wakeUp;
    if (milliseconds >= 0) sleeper.timer = setTimeout(wake, milliseconds);
  }

  function wake() {
    const wakeUp = sleeper.wakeUp;
    if (!wakeUp) return;
    clearTimeout(sleeper.timer);
    sleeper.wakeUp = null;
    sleeper.timer = null;
    wakeUp();
  }

  // Calls the program's `exported` function; it runs on once the page's event is done.
  function toProgram(exported, ...args) {
    const result = exported(...args);
    if (sleeper.wakeUp) queueMicrotask(wake);
    return result;
  }
  // The CRT look (crt_look.js), a layer over the picture, as the options choose it; ?look=NAME
  // (a look of the host's table) holds it whatever they choose (for tests).
  const look = cazaCrtLook(canvas);
  const lookAsked = new URLSearchParams(location.search).get('look');
  const lookHeld = cazaHostTables.looks.includes(lookAsked) ? lookAsked : null;
  look.set(lookHeld || cazaHostTables.looks[0]);
  // A pad that comes is read at the program's next step.
  cazaGamepads.whenConnected(wake);

  // ---- keys ---------------------------------------------------------------------------------
  // Every key goes to the program, the host's too (the window's own table, host_keys.js,
  // written by the build): what each does is the program's, as in the window. The page keeps
  // only what a browser grants inside a key's event, full screen, which the program asks for
  // there (page.fullscreen). After the game has ended, a host's key does not play again.
  const hostKeys = new Set(cazaHostKeys.filter((k) => !k.withAlt).map((k) => k.code));

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else screen.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  // The program's exports are called directly: ccall takes a call made while the game
  // sleeps for the start of another sleep. `time`: when the key event happened, on the clock
  // of performance.now() (an event's timeStamp), so that the game takes it at its moment.
  function sendKey(code, pressed, repeat, alt, typed, time = performance.now()) {
    if (!running) return;
    const size = Module.lengthBytesUTF8(code) + 1;
    const text = Module._malloc(size);
    Module.stringToUTF8(code, text, size);
    toProgram(Module._caza_web_key, text, pressed ? 1 : 0, repeat ? 1 : 0, alt ? 1 : 0, typed,
      time);
    Module._free(text);
  }

  // The character a press types, as a code point: one character, not with Ctrl (AltGr,
  // which some systems report as Ctrl+Alt, does type).
  function typedBy(e) {
    if (e.metaKey || (e.ctrlKey && !e.altKey)) return 0;
    const chars = [...e.key];
    return chars.length === 1 ? chars[0].codePointAt(0) : 0;
  }

  // What the page does with a key itself; true if the key is its own, not the game's.
  function takenByPage(e, pressed) {
    if (taken.has(e.code)) {
      if (!pressed) taken.delete(e.code);
      return true;
    }
    if (!pressed) return false;
    if (ended && !hostKeys.has(e.code)) {
      if (!e.repeat) playAgain();
      taken.add(e.code);
      return true;
    }
    // In full screen Esc makes the browser leave it: that is all it does, or a player who
    // only wanted out of full screen would end the championship.
    if (e.code === 'Escape' && document.fullscreenElement && e.isTrusted) {
      document.exitFullscreen().catch(() => {});
      taken.add(e.code);
      return true;
    }
    return false;
  }

  function onKey(e, pressed) {
    const own = takenByPage(e, pressed);
    if (!own) {
      if (pressed) held.add(e.code);
      else held.delete(e.code);
      sendKey(e.code, pressed, e.repeat, e.altKey, pressed ? typedBy(e) : 0, e.timeStamp);
    }
    if (pressed) startSoundSoon();
    // The browser's own shortcuts (Ctrl+R, Ctrl+W...) still work; the game's and the host's
    // keys do not scroll the page or open its help.
    if (!e.ctrlKey && !e.metaKey) e.preventDefault();
  }

  // After the game has ended, a new one with the records and keys kept in this browser.
  function playAgain() {
    if (!ended) return;
    ended = false;
    playAgainButton.hidden = true;
    notice.textContent = '';
    toProgram(Module._caza_web_play_again);
  }

  window.addEventListener('keydown', (e) => onKey(e, true));
  window.addEventListener('keyup', (e) => onKey(e, false));
  window.addEventListener('blur', () => {
    for (const code of held) sendKey(code, false, false, false, 0);
    held.clear();
    taken.clear(); // their releases go elsewhere
  });
  canvas.addEventListener('pointerdown', () => {
    startSoundSoon();
    playAgain();
    canvas.focus();
  });
  // A touch lets the browser start sound only as the finger lifts: a start the touch itself
  // asked for goes on then.
  window.addEventListener('touchend', () => {
    cazaSound.wake();
    startSoundSoon();
  });
  playAgainButton.addEventListener('click', () => {
    startSoundSoon();
    playAgain();
    canvas.focus();
  });

  // The tab closed or left: what the game has settled is kept before it goes.
  window.addEventListener('pagehide', () => {
    if (running) Module._caza_web_leaving();
  });

  // The tab hidden: the game's clock stands still and the sound stops with it.
  document.addEventListener('visibilitychange', () => {
    if (running) toProgram(Module._caza_web_set_hidden, document.hidden ? 1 : 0);
    cazaSound.setHidden(document.hidden || watching.paused);
  });

  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  // The options over the picture (F10), where the keys move.
  document.getElementById('options').addEventListener('click', () => {
    if (running) toProgram(Module._caza_web_options);
    canvas.focus();
  });
  document.getElementById('instructions').addEventListener('click', () => {
    startSoundSoon();
    sendKey('Digit3', true, false, false, 0x33);
    setTimeout(() => sendKey('Digit3', false, false, false, 0), 100);
    canvas.focus();
  });
  // ---- recordings ---------------------------------------------------------------------------
  // Each replay asked for is answered by its number when the program reports its end, or
  // refuses it (which it does before the game in progress ends, that one going on).
  const replaysWaiting = new Map();
  let replaysAsked = 0;

  // Plays the recording in `bytes` (a Uint8Array of the file as it is).
  function replay(bytes, fullSpeed) {
    if (!running) return Promise.reject(new Error('the program is not running'));
    return new Promise((resolve) => {
      const id = ++replaysAsked;
      replaysWaiting.set(id, resolve);
      const copy = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, copy);
      toProgram(Module._caza_web_replay, copy, bytes.length, fullSpeed ? 1 : 0, id);
      Module._free(copy);
    });
  }

  // Goes on with the kept championship (its recording's text): a Promise of the state it
  // caught up to, { resumed, hash, unit, checksHeld }, or { error }.
  function resume(text) {
    if (!running) return Promise.reject(new Error('the program is not running'));
    const bytes = new TextEncoder().encode(text);
    return new Promise((resolve) => {
      const id = ++replaysAsked;
      replaysWaiting.set(id, (result) => {
        notice.textContent = result.error
          ? 'The championship cannot go on: ' + result.error + '.'
          : 'The championship goes on where it stopped: close the options (F10) to play.';
        resolve(result);
      });
      const copy = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, copy);
      toProgram(Module._caza_web_resume, copy, bytes.length, id);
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

  const megabytes = (bytes) => (bytes / (1024 * 1024)).toFixed(1) + ' MB';

  // The file's bytes, read a slice at a time so that the page goes on meanwhile; a file too
  // large for a recording is refused unread. The program reads them as the desktop does.
  async function readRecording(file) {
    if (file.size > largestRecording) {
      throw new Error(`${file.name} is ${megabytes(file.size)}, and a recording is at most ` +
        `${megabytes(largestRecording)}`);
    }
    const bytes = new Uint8Array(file.size);
    for (let at = 0; at < file.size; at += recordingChunk) {
      const slice = await file.slice(at, at + recordingChunk).arrayBuffer();
      if (at + slice.byteLength > file.size) throw new Error(`${file.name} grew while it was read`);
      bytes.set(new Uint8Array(slice), at);
    }
    return bytes;
  }

  const recordingInput = document.getElementById('recording');
  document.getElementById('open-recording').addEventListener('click', () => {
    startSoundSoon();
    recordingInput.click();
  });
  recordingInput.addEventListener('change', async () => {
    const file = recordingInput.files[0];
    recordingInput.value = '';
    canvas.focus();
    if (!file) return;
    let message;
    let fault = true;
    try {
      notice.textContent = 'Reading the recording...';
      const result = await replay(await readRecording(file), false);
      message = describeReplay(result);
      fault = result.error || result.diverged;
    } catch (error) {
      message = 'The recording cannot be replayed: ' + error.message + '.';
    }
    notice.textContent = message;
    if (fault) console.warn('caza: ' + message);
  });

  document.getElementById('forget').addEventListener('click', () => {
    if (!confirm('Forget the record table and the redefined keys kept in this browser?')) return;
    try {
      for (const key of Object.keys(localStorage)) {
        if (key === savedKey || key.startsWith(damagedKey)) localStorage.removeItem(key);
      }
    } catch (error) { /* storage not allowed */ }
    location.reload();
  });

  // ---- local storage ------------------------------------------------------------------------
  // Set when a damaged text could not be set aside: it is not written over.
  let keepDamaged = false;

  function freeDamagedKey() {
    for (let n = 1; ; n++) {
      const key = n === 1 ? damagedKey : `${damagedKey}-${n}`;
      if (localStorage.getItem(key) === null) return key;
    }
  }

  const storage = {
    load() {
      try {
        return cazaKeptText.load() || '';
      } catch (error) {
        storageNotice.textContent = 'This browser keeps nothing for the page: the records ' +
          'and keys last until it closes.';
        return '';
      }
    },
    store(text) {
      if (keepDamaged) return false;
      try {
        cazaKeptText.store(text);
        return true;
      } catch (error) {
        storageNotice.textContent = "This browser's storage is full or closed to the page: " +
          'the records and keys are not kept.';
        return false;
      }
    },
    // The lock all the site's tabs share on the kept text (kept_text.js), for each save.
    lock: cazaKeptText.lock,
    release: cazaKeptText.release,
    // The kept text is damaged (`fault` says where): the game starts with its own, and the
    // text is moved aside so that the next save starts afresh.
    setAside(fault) {
      try {
        const key = freeDamagedKey();
        localStorage.setItem(key, cazaKeptText.load());
        cazaKeptText.store(null);
        storageNotice.textContent = `Damaged records and keys (${fault}) set aside as ${key}; ` +
          'the game has its own.';
      } catch (error) {
        keepDamaged = true;
        storageNotice.textContent = `Damaged records and keys (${fault}), and no room to set ` +
          'them aside: nothing is kept until they are forgotten.';
      }
      console.warn('caza: the records and keys kept in this browser are damaged: ' + fault);
    },
  };


  // ---- what the program calls ---------------------------------------------------------------
  const page = {
    // Rows firstRow.. of the picture, `rgba` a view of the program's memory; a picture of
    // another size comes whole.
    present(rgba, width, height, firstRow, rows) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        placePicture();
      }
      context.putImageData(new ImageData(rgba, width, rows), 0, firstRow);
      look.draw(rgba, width, height, firstRow, rows);
      frames++;
    },
    sleep,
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
    soundRate: cazaSound.rate,
    speaker: cazaSound.change,
    // The pads, as page/gamepad.js reads them, into `reading`; false if there is none.
    padsRead(reading) {
      return typeof cazaGamepads === 'object' && cazaGamepads.read(reading);
    },
    loadSaved: storage.load,
    storeSaved: storage.store,
    savedDamaged: storage.setAside,
    lockSaved: storage.lock,
    unlockSaved: storage.release,
    // The options' settings, kept as caza.settings.
    loadSettings() {
      try {
        return localStorage.getItem('caza.settings') || '';
      } catch {
        return '';
      }
    },
    storeSettings(text) {
      try {
        localStorage.setItem('caza.settings', text);
        return true;
      } catch {
        return false; // the settings hold for this visit
      }
    },
    // The options' scaling and look, from the start and whenever they change.
    showAs(scaling, lookName) {
      Object.assign(shownAs, { scaling, look: lookName });
      placePicture();
      look.set(lookHeld || lookName, scaling);
    },
    // Full screen, asked for inside the key's event that chose it (the host's key, or the
    // options' row).
    fullscreen(on) {
      if (on && !document.fullscreenElement) screen.requestFullscreen().catch(() => {});
      if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
      canvas.focus();
    },
    isFullscreen: () => Boolean(document.fullscreenElement),
    // The screen as a PNG to download (the screenshot key); its name.
    screenshot(pixels, width, height) {
      const shot = document.createElement('canvas');
      Object.assign(shot, { width, height });
      shot.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), width,
        height), 0, 0);
      const at = new Date();
      const two = (n) => String(n).padStart(2, '0');
      const name = `caza-${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())}-` +
        `${two(at.getHours())}-${two(at.getMinutes())}-${two(at.getSeconds())}.png`;
      shot.toBlob((blob) => {
        const link = document.createElement('a');
        link.download = name;
        link.href = URL.createObjectURL(blob);
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
      });
      window.caza.screenshots.push(name);
      return name;
    },
    soundLevel: (percent) => cazaSound.setLevel(percent / 100),
    // What the touch controls need of the game at this step (touch.js takes it over).
    touchView() {},
    // The game's own pause began (true) or ended.
    paused(on) {
      pausedSign.hidden = !on;
    },
    replayStarted(fullSpeed) {
      ended = false;
      playAgainButton.hidden = true;
      paceBar.hidden = fullSpeed;
      notice.textContent = fullSpeed ? 'Replaying a recording at full speed...'
        : 'Replaying a recording: Esc ends it.' +
          (cazaSound.rate() ? '' : ' A key or a tap on the picture brings its sound.');
    },
    // The replay watched in real time is paused, or runs at `speed`: the sound stops with it.
    replayPace(paused, speed) {
      Object.assign(watching, { paused, speed });
      pauseButton.textContent = paused ? 'Go on' : 'Pause';
      pauseButton.setAttribute('aria-pressed', String(paused));
      for (const button of paceBar.querySelectorAll('[data-speed]')) {
        button.setAttribute('aria-pressed', String(!paused && Number(button.dataset.speed) === speed));
      }
      cazaSound.setHidden(document.hidden || paused);
    },
    replayEnded(result) {
      paceBar.hidden = true;
      if (watching.paused) {
        watching.paused = false;
        cazaSound.setHidden(document.hidden);
      }
      const resolve = replaysWaiting.get(result.id);
      replaysWaiting.delete(result.id);
      if (resolve) resolve(result);
    },
    failed(message) {
      running = false;
      notice.textContent = 'caza: ' + message;
      console.error('caza: ' + message);
    },
    ended() {
      ended = true;
      playAgainButton.hidden = false;
      notice.textContent = 'The game has ended. Press a key or tap the picture to play again.';
      cazaGamepads.untilPressed(playAgain, () => ended);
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

  // Opened from disk, the browser lets the page fetch neither the program nor its data files.
  if (location.protocol === 'file:') {
    notice.textContent = 'This page must come from a web server, not from a file: run ' +
      './web.sh in the game\'s source folder, or serve this folder with any static server ' +
      '(python3 -m http.server).';
    return;
  }

  // ---- ?watch=ID: an entry of the hall replayed in real time ---------------------------------
  // The hall serves this page under /play/ and links each entry here; the page fetches that
  // entry's recording from the hall's API beside it (../api/v1/), or from the hall ?hall=URL
  // names, where the site is served apart from the hall (the hall lets the site's origin read
  // its API). Only an entry's number goes into the address, and only a recording is fetched:
  // without cookies, without following a redirect, no larger than a recording can be; what
  // comes is replayed as an opened file is, every check held to it.
  function watchedAddress(query) {
    const id = query.get('watch');
    if (!/^[1-9][0-9]{0,15}$/.test(id)) throw new Error(`there is no entry "${id}"`);
    let base = new URL('../', location.href);
    if (query.has('hall')) {
      const hall = new URL(query.get('hall'));
      if (!/^https?:$/.test(hall.protocol) || hall.username || hall.password) {
        throw new Error('the hall is not an http or https address');
      }
      base = new URL(hall.pathname.replace(/\/?$/, '/'), hall.origin);
    }
    return new URL(`api/v1/entries/${id}/recording`, base);
  }

  async function fetchWatched(address) {
    const response = await fetch(address, { credentials: 'omit', redirect: 'error',
      cache: 'no-store', referrerPolicy: 'no-referrer' });
    if (!response.ok) throw new Error(`the hall answered ${response.status}`);
    // Read a piece at a time, and given up as soon as it is more than a recording can be.
    const tooLarge = () => new Error('it is larger than a recording can be');
    if (Number(response.headers.get('Content-Length')) > largestRecording) throw tooLarge();
    const pieces = [];
    let size = 0;
    for (const reader = response.body.getReader(); ;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > largestRecording) {
        reader.cancel();
        throw tooLarge();
      }
      pieces.push(value);
    }
    const bytes = new Uint8Array(size);
    pieces.reduce((at, piece) => (bytes.set(piece, at), at + piece.length), 0);
    return bytes;
  }

  // The entry asked for plays once the program runs; how it ended is the notice's, and the
  // tests'.
  function watchAsked() {
    const query = new URLSearchParams(location.search);
    if (!query.has('watch')) return;
    window.caza.watched = (async () => {
      let result = null;
      try {
        const address = watchedAddress(query);
        notice.textContent = `Fetching entry ${query.get('watch')} of the hall...`;
        result = await replay(await fetchWatched(address), false);
        notice.textContent = describeReplay(result);
      } catch (error) {
        notice.textContent = 'The entry cannot be watched: ' + error.message + '.';
      }
      if (!result || result.error || result.diverged) console.warn('caza: ' + notice.textContent);
      return result;
    })();
  }

  window.Module = {
    cazaPage: page,
    preRun: [loadDataFiles],
    onRuntimeInitialized() {
      running = true;
      placePicture();
      cazaOffline.keep(); // the program and its data files have come: the worker may take them
      watchAsked();
      window.caza.resumed = cazaKeptChampionship.offer(resume);
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };

  const program = document.createElement('script');
  program.src = 'caza.js';
  document.body.appendChild(program);

  // ---- for tests --------------------------------------------------------------------------
  window.caza = {
    look, // the look over the picture: look.set('crt' | 'plain' | ...), look.mode()
    shownAs: () => ({ ...shownAs }), // the options' scaling and look
    // Plays a recording (the text of a --record file) as fast as it goes, from a fresh game;
    // a Promise of how it ended: { hash, checksHeld, ended, unit }, with `diverged` where a
    // check did not hold, or `error` for a recording that cannot be played.
    replay: (text) => replay(new TextEncoder().encode(text), true),
    // The pace of the replay watched in real time: { paused, speed }, null while none runs.
    replayPace: () => (paceBar.hidden ? null : { ...watching }),
    // With ?watch=ID, a Promise of how the entry's replay ended (null if it could not play).
    watched: null,
    // A Promise of how the kept championship went on ({ resumed, hash, unit }), null if the
    // player started afresh, undefined when none was kept.
    resumed: null,
    // Keeps the championship in play now, as every second and as the tab is hidden: a Promise
    // of the state hash it was kept at, once it is written.
    keepChampionship() {
      const hash = Module.UTF8ToString(Module._caza_web_state_hash());
      return cazaKeptChampionship.keepNow().then(() => hash);
    },
    keptChampionship: () => cazaKeptChampionship.kept(),
    state: () => (running ? JSON.parse(Module.UTF8ToString(Module._caza_web_state()) || 'null') : null),
    frames: () => frames,
    // The picture as the game drew it, at its native size.
    picture: () => context.getImageData(0, 0, canvas.width, canvas.height),
    soundRate: cazaSound.rate,
    // The speaker's changes: how many went to the sound, those kept from keepSpeaker() on, and
    // how the player fares (late changes, corrections of its place on the card's clock).
    speakerChanges: cazaSound.changes,
    keepSpeaker: cazaSound.keep,
    keptSpeaker: cazaSound.kept,
    soundStats: cazaSound.stats,
    screenshots: [], // the names of the screenshots offered, in their order
  };
})();

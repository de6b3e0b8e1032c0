// SPDX-License-Identifier: GPL-3.0-or-later
// Touch controls for phones and tablets. Every touch becomes key presses the game already
// reads, sent as key events through the page's own key handling (page.js), so that a game
// played by touch is recorded and replayed like any other: a finger on the picture holds the
// direction keys until the sight is under it (or above it, or moves the sight as on a
// trackpad, as the player chooses), the buttons hold the fire and pause keys, the
// menu's lines press their digits, a tap goes on where the game waits for a key, and the
// phone's keyboard types into a hidden text field. The keys are the player's: redefined keys
// are pressed as redefined. The controls show from the start where the pointer is a finger
// (or with the first touch) and go with the first key the game could read, or a game pad.
'use strict';
(() => {
  if (!window.Module || !window.Module.cazaPage) return; // the page did not start the game
  const root = document.documentElement;
  const screen = document.getElementById('screen');
  const canvas = document.getElementById('canvas');
  const settingsKey = 'caza.touch';

  // ---- what the game says of itself, at each of its steps (touch_view.cpp) ----------------
  let view = { screen: '', sightRow: 0, sightCol: 0, sightSpeed: 1, paused: false,
    shots: 0, hits: 0, typing: false, keys: ['KeyQ', 'KeyA', 'KeyO', 'KeyP', 'Space', 'F1'] };
  const [up, down, left, right, fire, pause] = [0, 1, 2, 3, 4, 5];

  // ---- settings, kept in this browser ---------------------------------------------------
  // aim: how a finger steers the sight: to the point under it ('finger'), to a point `above`
  // millimetres over it, so that the finger hides nothing of the target ('above'), or by
  // its motion, `speed` times that across the picture, wherever it is dragged ('trackpad').
  // size: the controls' room beside the picture ('compact' leaves the picture the most).
  const settings = { scheme: 'aim', hand: 'right', aim: 'finger', above: 12, speed: 1.5,
    vibrate: true, size: 'normal' };
  try {
    Object.assign(settings, JSON.parse(localStorage.getItem(settingsKey) || '{}'));
  } catch (error) { /* nothing kept, or storage closed to the page */ }
  function keepSettings() {
    try {
      localStorage.setItem(settingsKey, JSON.stringify(settings));
    } catch (error) { /* the settings last until the page closes */ }
  }

  // ---- keys, through the page's own key handling ----------------------------------------
  // Each key is held while any of the touches that want it holds it.
  const holders = new Map(); // code -> Set of holders
  function keyEvent(type, code, key) {
    window.dispatchEvent(new KeyboardEvent(type, { code, key: key || code, bubbles: true }));
  }
  function hold(code, holder) {
    if (!code) return;
    const set = holders.get(code) || new Set();
    if (set.has(holder)) return;
    set.add(holder);
    holders.set(code, set);
    if (set.size === 1) keyEvent('keydown', code);
  }
  function release(code, holder) {
    const set = holders.get(code);
    if (!set || !set.delete(holder)) return;
    if (set.size === 0) {
      holders.delete(code);
      keyEvent('keyup', code);
    }
  }
  function releaseAll(holder) {
    for (const [code, set] of holders) if (set.has(holder)) release(code, holder);
  }
  // Holds exactly the keys `codes` for `holder`.
  function holdOnly(holder, codes) {
    for (const [code, set] of holders) if (set.has(holder) && !codes.includes(code)) release(code, holder);
    for (const code of codes) hold(code, holder);
  }

  // A key that goes on where the game waits for any key, and is none of the control keys
  // (it would act as well: a direction would move the sight out of a pause).
  const continueKey = () => ['Enter', 'KeyX', 'KeyZ', 'KeyC'].find((c) => !view.keys.includes(c));

  // ---- typing: the phone's own keyboard ---------------------------------------------------
  const typing = document.createElement('input');
  Object.assign(typing, { id: 'touch-typing', type: 'text', autocomplete: 'off',
    spellcheck: false, enterKeyHint: 'done' });
  typing.setAttribute('autocapitalize', 'characters');
  typing.setAttribute('autocorrect', 'off');
  typing.setAttribute('aria-label', 'Typing for the game');
  document.body.appendChild(typing);

  // The key a character is typed with, for the screens that read keys rather than characters
  // (the key redefinition): the key the game names with that character, on the Spanish
  // keyboard its names follow (the key right of L is "Ñ", the one after it ";"); "" where
  // the game names none so.
  const namedKeys = { ' ': 'Space', '-': 'Minus', '=': 'Equal', "'": 'BracketLeft',
    '`': 'BracketRight', 'ñ': 'Semicolon', ';': 'Quote', 'ç': 'Backquote', '<': 'Backslash',
    ',': 'Comma', '.': 'Period', '^': 'NumpadMultiply', '+': 'NumpadAdd' };
  function codeForCharacter(c) {
    if (/^[a-z]$/i.test(c)) return 'Key' + c.toUpperCase();
    if (/^[0-9]$/.test(c)) return 'Digit' + c;
    return namedKeys[c.toLowerCase()] || '';
  }

  // Typed keys go one at a time, each held for a moment, so that a screen that wants exactly
  // one key held sees each alone.
  const typedQueue = [];
  let typingBusy = false;
  function typeKey(code, key) {
    typedQueue.push([code, key]);
    if (!typingBusy) typeNext();
  }
  function typeNext() {
    const next = typedQueue.shift();
    typingBusy = next !== undefined;
    if (!next) return;
    const [code, key] = next;
    keyEvent('keydown', code, key);
    setTimeout(() => {
      keyEvent('keyup', code, key);
      setTimeout(typeNext, 40);
    }, 90);
  }

  // The name the game holds is the field's text as its line input takes it: the characters
  // 32 to 126, the others (Ñ, accents) left out. After each change of the field, whatever a
  // phone's keyboard did to it (a letter added, a word corrected or replaced while it
  // composes), the game is sent what takes its name from what it has to that. The key
  // redefinition reads keys, every character its own.
  const taken = (text) => view.screen === 'redefineKeys' ? [...text]
    : [...text].filter((c) => c >= ' ' && c <= '~');
  let given = []; // what the game has been sent since the field was last emptied
  typing.addEventListener('input', () => {
    const now = taken(typing.value);
    let same = 0;
    while (same < given.length && same < now.length && given[same] === now[same]) same++;
    for (let i = same; i < given.length; i++) typeKey('Backspace', 'Backspace');
    for (const c of now.slice(same)) typeKey(codeForCharacter(c), c);
    given = now;
  });
  typing.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' || (e.key === 'Backspace' && typing.value === '')) {
      // Their input leaves the field as it is (or empty); the key goes to the game.
      e.preventDefault();
      e.stopPropagation();
      typeKey(e.key, e.key);
      if (e.key === 'Enter') {
        typing.value = '';
        given = [];
      }
      return;
    }
    // A phone's keyboard names no key (229, "Unidentified"): the text that follows says it.
    // A real keyboard's keys that edit the text edit the field, which the game then follows;
    // its other keys go to the page as they always do.
    const edits = (e.key.length === 1 && !e.ctrlKey && !e.metaKey) || e.key === 'Backspace' ||
      e.key === 'Delete';
    if (e.keyCode === 229 || e.key === 'Unidentified' || !e.code || edits) e.stopPropagation();
  });

  function openKeyboard() {
    typing.value = '';
    given = [];
    typing.focus({ preventScroll: true });
  }
  function closeKeyboard() {
    if (document.activeElement === typing) typing.blur();
  }
  // The name entry's line input has the keyboard (as it has before the game takes it at
  // start-up and after the game has given it back at the end), or the keys are redefined.
  const wantsKeyboard = () => (view.typing && view.screen === 'recordEntry') ||
    view.screen === 'redefineKeys';

  // ---- aiming: the sight goes where the finger is ---------------------------------------
  // The sight is 16 x 16 pixels and moves on a grid of 8 rows by 8 pixels (2 byte columns),
  // rows 0-104 and columns 0-76; a step is doubled from the second pass with a direction held.
  let aim = null; // the point under the finger, in the game's pixels
  // The cell the sight is steered to, in steps of 8 pixels each way. A finger resting near
  // the line between two cells sways across it: the cell changes only once the finger is a
  // quarter of a cell past that line, or the sight would flicker between the two.
  let aimCell = null;
  const pastTheLine = 0.25;
  function cellFor(at, was) {
    const raw = (at - 8) / 8;
    return was !== undefined && Math.abs(raw - was) <= 0.5 + pastTheLine ? was : Math.round(raw);
  }
  function steer() {
    const steering = aim && view.screen === 'roundLoop' && !view.paused;
    if (!steering) {
      aimCell = null;
      return holdOnly('aim', []);
    }
    aimCell = { y: cellFor(aim.y, aimCell?.y), x: cellFor(aim.x, aimCell?.x) };
    const clamp = (v, low, high) => Math.min(high, Math.max(low, v));
    const row = clamp(aimCell.y * 8, 0, 104);
    const col = clamp(aimCell.x * 2, 0, 76);
    const steps = [(row - view.sightRow) / 8, (col - view.sightCol) / 2]; // in single steps
    // At double speed a single step left would overshoot: every key is let go for a pass,
    // which brings the speed back to single steps.
    const least = view.sightSpeed === 2 ? 2 : 1;
    const keys = [];
    const toward = [[up, down], [left, right]];
    steps.forEach((n, axis) => {
      if (Math.abs(n) >= least) keys.push(view.keys[toward[axis][n < 0 ? 0 : 1]]);
    });
    holdOnly('aim', keys);
  }

  // The game's pixel under a point of the page.
  function pictureAt(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return { x: ((clientX - r.left) / r.width) * 320, y: ((clientY - r.top) / r.height) * 200 };
  }
  const cssPixelsPerMillimetre = 96 / 25.4;
  // The point a finger aims at: under it, or the set distance above it.
  function aimedAt(e) {
    const lift = settings.aim === 'above' ? settings.above * cssPixelsPerMillimetre : 0;
    return pictureAt(e.clientX, e.clientY - lift);
  }
  // A trackpad's drag moves the aim from where the sight is by the finger's motion, scaled;
  // the aim stays where the sight can go, so that a drag back moves it back at once.
  function trackpadMoves(role, e) {
    const r = canvas.getBoundingClientRect();
    const gain = (320 / r.width) * settings.speed;
    const clamp = (v, low, high) => Math.min(high, Math.max(low, v));
    aim = { x: clamp(aim.x + (e.clientX - role.last.x) * gain, 8, 312),
      y: clamp(aim.y + (e.clientY - role.last.y) * gain, 8, 112) };
    role.last = { x: e.clientX, y: e.clientY };
  }

  // The main menu's lines are text rows 15, 17, 19, 21 and 23: line k is under a tap up to a
  // row above or below its own.
  function menuLineAt(y) {
    const line = Math.round((y - (14 * 8 + 4)) / 16) + 1;
    return y >= 13 * 8 && line >= 1 && line <= 5 ? line : 0;
  }

  const pictureTouches = new Map(); // pointerId -> what it does
  // A finger on the picture, or on the trackpad's band under it (`onPicture` false).
  function pictureTouchStarts(e, surface, onPicture) {
    if (e.pointerType === 'mouse') return;
    const at = pictureAt(e.clientX, e.clientY);
    if (wantsKeyboard()) {
      e.preventDefault(); // the focus stays with the text field
      openKeyboard();
      return;
    }
    let role;
    if (view.screen === 'mainMenu') {
      const line = onPicture ? menuLineAt(at.y) : 0;
      if (line) role = { key: 'Digit' + line };
    } else if (view.screen === 'roundLoop' && !view.paused) {
      if (settings.scheme === 'aim' && settings.aim === 'trackpad') {
        role = { aim: true, last: { x: e.clientX, y: e.clientY } };
      } else if (settings.scheme === 'aim' && onPicture) {
        role = { aim: true };
      }
    } else {
      role = { key: continueKey() };
    }
    if (!role) return;
    surface.setPointerCapture(e.pointerId);
    pictureTouches.set(e.pointerId, role);
    if (role.key) hold(role.key, 'picture' + e.pointerId);
    if (role.aim) {
      aim = role.last ? { x: view.sightCol * 4 + 8, y: view.sightRow + 8 } : aimedAt(e);
      steer();
    }
  }
  function pictureTouchMoves(e) {
    const role = pictureTouches.get(e.pointerId);
    if (!role || !role.aim) return;
    if (role.last) trackpadMoves(role, e);
    else aim = aimedAt(e);
    steer();
  }
  canvas.addEventListener('pointerdown', (e) => pictureTouchStarts(e, canvas, true));
  canvas.addEventListener('pointermove', pictureTouchMoves);
  function pictureTouchEnds(e) {
    const role = pictureTouches.get(e.pointerId);
    if (!role) return;
    pictureTouches.delete(e.pointerId);
    releaseAll('picture' + e.pointerId);
    if (role.aim && ![...pictureTouches.values()].some((r) => r.aim)) {
      aim = null;
      steer();
    }
  }
  // Some phones open their keyboard only for a focus given as the finger lifts.
  canvas.addEventListener('click', () => {
    if (wantsKeyboard() && root.classList.contains('touch')) openKeyboard();
  });
  canvas.addEventListener('pointerup', pictureTouchEnds);
  canvas.addEventListener('pointercancel', pictureTouchEnds);
  // In portrait the band under the picture is the trackpad's too, clear of the picture.
  const trackpad = document.createElement('div');
  trackpad.id = 'touch-trackpad';
  trackpad.addEventListener('pointerdown', (e) => pictureTouchStarts(e, trackpad, false));
  trackpad.addEventListener('pointermove', pictureTouchMoves);
  trackpad.addEventListener('pointerup', pictureTouchEnds);
  trackpad.addEventListener('pointercancel', pictureTouchEnds);

  // ---- the controls beside the picture ----------------------------------------------------
  function element(tag, attributes, text) {
    const e = document.createElement(tag);
    Object.assign(e, attributes);
    if (text) e.textContent = text;
    return e;
  }
  const freeSide = element('div', { id: 'touch-free', className: 'touch-panel' });
  const aimSide = element('div', { id: 'touch-aim', className: 'touch-panel' });
  const notes = element('div', { id: 'touch-notes' });
  const follows = element('p', { id: 'touch-follows' },
    'Touch controls press the keys you choose here.');
  const keyboardButton = element('button', { id: 'touch-keyboard', type: 'button' }, 'Keyboard');
  const fireButton = element('button', { id: 'touch-fire', type: 'button' }, 'Fire');
  const pauseButton = element('button', { id: 'touch-pause', type: 'button' }, 'Pause');
  const endButton = element('button', { id: 'touch-end', type: 'button',
    title: 'Hold: Esc held, which ends the game' }, 'Hold to end (Esc)');
  const settingsButton = element('button', { id: 'touch-settings-open', type: 'button' },
    'Settings');
  const schemeButton = element('button', { id: 'touch-scheme', type: 'button' });
  const handButton = element('button', { id: 'touch-hand', type: 'button' });
  const aimButton = element('button', { id: 'touch-aiming', type: 'button' });
  const aboveButton = element('button', { id: 'touch-above', type: 'button' });
  const speedButton = element('button', { id: 'touch-speed', type: 'button' });
  const sizeButton = element('button', { id: 'touch-size', type: 'button',
    title: 'The room of the controls beside the picture' });
  const vibrateButton = element('button', { id: 'touch-vibrate', type: 'button',
    hidden: !navigator.vibrate });
  const fullButton = element('button', { id: 'touch-fullscreen', type: 'button' }, 'Full screen');
  // The page's own button for a recording of the game, beside the others here.
  const pageSave = document.getElementById('save-recording');
  const saveButton = element('button', { id: 'touch-save', type: 'button', title: pageSave ?
    pageSave.title : '' }, 'Save a recording');
  const pad = element('div', { id: 'touch-pad' });
  const padKnob = element('div', { id: 'touch-pad-knob' });
  pad.appendChild(padKnob);
  // Every choice of the page, in a sheet of its own: the page's buttons are hidden with the
  // rest of the desktop page while the controls show.
  const settingsSheet = element('div', { id: 'touch-settings', hidden: true });
  const closeButton = element('button', { id: 'touch-settings-close', type: 'button' }, 'Back');
  settingsSheet.append(schemeButton, aimButton, aboveButton, speedButton, handButton,
    sizeButton, vibrateButton, fullButton);
  if (pageSave) settingsSheet.append(saveButton);
  for (const [id, text] of [['options', 'Options'], ['open-recording', 'Open a recording'],
    ['forget', 'Forget the records and keys']]) {
    const pageButton = document.getElementById(id);
    if (!pageButton) continue;
    const button = element('button', { id: 'touch-' + id, type: 'button', title: pageButton.title },
      text);
    button.addEventListener('click', () => {
      settingsSheet.hidden = true;
      pageButton.click();
    });
    settingsSheet.append(button);
  }
  settingsSheet.append(closeButton);
  settingsButton.addEventListener('click', () => { settingsSheet.hidden = false; });
  closeButton.addEventListener('click', () => { settingsSheet.hidden = true; });
  // Where full screen could not turn the phone: it asks to be turned.
  const turnPrompt = element('p', { id: 'touch-turn' }, 'Turn the phone on its side');
  freeSide.append(pauseButton, fireButton);
  aimSide.append(notes, follows, keyboardButton, settingsButton, endButton, pad);
  screen.append(trackpad, freeSide, aimSide, settingsSheet, turnPrompt);

  // A button that holds `code()` while a finger is on it.
  function holdingButton(button, code, holder) {
    button.addEventListener('pointerdown', (e) => {
      button.setPointerCapture(e.pointerId);
      hold(code(), holder);
      button.classList.add('held');
    });
    const ends = () => {
      releaseAll(holder);
      button.classList.remove('held');
    };
    button.addEventListener('pointerup', ends);
    button.addEventListener('pointercancel', ends);
  }
  holdingButton(fireButton, () => view.keys[fire], 'fire');
  holdingButton(pauseButton, () => view.keys[pause], 'pause');

  // Ending the game: the button must be held a moment before it holds Esc, so that a thumb
  // brushing it ends nothing; then Esc is held as long as the finger is.
  const endArming = 700;
  let endTimer = 0;
  endButton.addEventListener('pointerdown', (e) => {
    endButton.setPointerCapture(e.pointerId);
    endButton.classList.add('arming');
    endTimer = setTimeout(() => {
      endButton.classList.replace('arming', 'held');
      hold('Escape', 'end');
    }, endArming);
  });
  const endEnds = () => {
    clearTimeout(endTimer);
    endButton.classList.remove('arming', 'held');
    releaseAll('end');
  };
  endButton.addEventListener('pointerup', endEnds);
  endButton.addEventListener('pointercancel', endEnds);

  keyboardButton.addEventListener('click', openKeyboard);
  fullButton.addEventListener('click', () => {
    settingsSheet.hidden = true;
    document.getElementById('fullscreen').click();
  });
  saveButton.addEventListener('click', () => {
    settingsSheet.hidden = true;
    pageSave.click();
  });

  // The d-pad: four directions and the diagonals, nothing near its centre.
  const deadZone = 0.25; // of its radius
  function padDirections(e) {
    const r = pad.getBoundingClientRect();
    const dx = (e.clientX - (r.left + r.width / 2)) / (r.width / 2);
    const dy = (e.clientY - (r.top + r.height / 2)) / (r.height / 2);
    padKnob.style.transform = `translate(${Math.max(-1, Math.min(1, dx)) * 35}%, ` +
      `${Math.max(-1, Math.min(1, dy)) * 35}%)`;
    if (Math.hypot(dx, dy) < deadZone) return [];
    // Eight sectors of 45 degrees: a direction is held within 67.5 degrees of its axis.
    const angle = Math.atan2(dy, dx);
    const keys = [];
    if (Math.abs(angle) < (3 * Math.PI) / 8) keys.push(view.keys[right]);
    if (Math.abs(angle) > (5 * Math.PI) / 8) keys.push(view.keys[left]);
    if (angle > Math.PI / 8 && angle < (7 * Math.PI) / 8) keys.push(view.keys[down]);
    if (angle < -Math.PI / 8 && angle > (-7 * Math.PI) / 8) keys.push(view.keys[up]);
    return keys;
  }
  let padPointer = null;
  pad.addEventListener('pointerdown', (e) => {
    pad.setPointerCapture(e.pointerId);
    padPointer = e.pointerId;
    holdOnly('pad', padDirections(e));
  });
  pad.addEventListener('pointermove', (e) => {
    if (e.pointerId === padPointer) holdOnly('pad', padDirections(e));
  });
  const padEnds = (e) => {
    if (e.pointerId !== padPointer) return;
    padPointer = null;
    padKnob.style.transform = '';
    releaseAll('pad');
  };
  pad.addEventListener('pointerup', padEnds);
  pad.addEventListener('pointercancel', padEnds);

  function showSettings() {
    root.classList.toggle('touch-pad', settings.scheme === 'pad');
    root.classList.toggle('touch-left-handed', settings.hand === 'left');
    schemeButton.textContent = settings.scheme === 'pad' ? 'Aim by touch' : 'D-pad';
    schemeButton.title = settings.scheme === 'pad' ? 'Aim with a finger on the picture'
      : 'Move the sight with a d-pad';
    handButton.textContent = settings.hand === 'left' ? 'Right-handed' : 'Left-handed';
    handButton.title = 'Swap the two sides';
    root.classList.toggle('touch-trackpad', settings.scheme === 'aim' &&
      settings.aim === 'trackpad');
    aimButton.hidden = settings.scheme === 'pad';
    aimButton.textContent = aimings[settings.aim] || aimings.finger;
    aimButton.title = 'How a finger aims: tap for the next way';
    aboveButton.hidden = settings.scheme === 'pad' || settings.aim !== 'above';
    aboveButton.textContent = `Sight ${settings.above} mm above the finger`;
    speedButton.hidden = settings.scheme === 'pad' || settings.aim !== 'trackpad';
    speedButton.textContent = `Trackpad speed ${settings.speed}x`;
    for (const size of controlSizes) {
      root.classList.toggle('touch-size-' + size, settings.size === size);
    }
    sizeButton.textContent = `Controls: ${settings.size}`;
    vibrateButton.textContent = settings.vibrate ? 'Vibration: on' : 'Vibration: off';
    vibrateButton.title = 'The phone shakes with a shot and a hit, unless the sound is muted';
  }
  const aimings = { finger: 'Aim: sight at the finger', above: 'Aim: sight above the finger',
    trackpad: 'Aim: drag as on a trackpad' };
  // Each button goes on to the next choice, round and round.
  const nextOf = (list, now) => list[(list.indexOf(now) + 1) % list.length];
  function changeAiming(change) {
    change();
    aim = null;
    steer();
    keepSettings();
    showSettings();
  }
  aimButton.addEventListener('click', () => changeAiming(() => {
    settings.aim = nextOf(Object.keys(aimings), settings.aim);
  }));
  aboveButton.addEventListener('click', () => changeAiming(() => {
    settings.above = nextOf([8, 12, 16, 20], settings.above);
  }));
  speedButton.addEventListener('click', () => changeAiming(() => {
    settings.speed = nextOf([1, 1.5, 2, 3], settings.speed);
  }));
  schemeButton.addEventListener('click', () => {
    settings.scheme = settings.scheme === 'pad' ? 'aim' : 'pad';
    releaseAll('pad');
    aim = null;
    steer();
    keepSettings();
    showSettings();
  });
  const controlSizes = ['compact', 'normal', 'large'];
  sizeButton.addEventListener('click', () => {
    settings.size = nextOf(controlSizes, settings.size);
    keepSettings();
    showSettings();
  });
  vibrateButton.addEventListener('click', () => {
    settings.vibrate = !settings.vibrate;
    keepSettings();
    showSettings();
  });
  handButton.addEventListener('click', () => {
    settings.hand = settings.hand === 'left' ? 'right' : 'left';
    keepSettings();
    showSettings();
  });
  showSettings();

  // ---- showing and hiding -----------------------------------------------------------------
  let showing = 0;
  // The touch that shows them acts on the page as it was laid out under the finger.
  function showControls() {
    if (root.classList.contains('touch') || showing) return;
    showing = setTimeout(() => {
      showing = 0;
      root.classList.add('touch');
      moveNotes();
    }, 0);
  }
  const pausedSign = document.getElementById('paused');
  const pausedText = pausedSign.textContent;
  function moveNotes() {
    // The page's notices and the pause sign move beside the picture, off it.
    pausedSign.textContent = 'Paused: tap the picture to go on';
    notes.append(document.getElementById('paused'), document.getElementById('notice'),
      document.getElementById('update'));
  }
  function hideControls() {
    clearTimeout(showing);
    showing = 0;
    if (!root.classList.contains('touch')) return;
    root.classList.remove('touch');
    const help = document.getElementById('help');
    pausedSign.textContent = pausedText;
    screen.appendChild(pausedSign);
    settingsSheet.hidden = true;
    help.before(document.getElementById('notice'));
    document.getElementById('storage').before(document.getElementById('update'));
    closeKeyboard();
  }
  window.addEventListener('touchstart', showControls, { capture: true, passive: true });
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') showControls();
  }, { capture: true });
  // A key of a real keyboard (a phone's keyboard names none), or a game pad. Only a key the
  // game could read: a phone's volume or media keys, or its back key, leave the controls.
  const keyboardKey = new RegExp('^(Key|Digit|Numpad|Arrow|F\\d|Shift|Control|Alt|Caps|Bracket|' +
    'Page|(Escape|Enter|Space|Backspace|Tab|Minus|Equal|Semicolon|Quote|Backquote|Backslash|' +
    'IntlBackslash|Comma|Period|Slash|Insert|Delete|Home|End)$)');
  window.addEventListener('keydown', (e) => {
    if (e.isTrusted && e.keyCode !== 229 && e.target !== typing && keyboardKey.test(e.code)) {
      hideControls();
    }
  }, { capture: true });
  cazaGamepads.whenConnected(hideControls);
  // A screen whose pointer is a finger starts with the touch layout, before any touch.
  if (window.matchMedia('(pointer: coarse)').matches) showControls();
  // No menu of the browser's on a long press while playing by touch.
  window.addEventListener('contextmenu', (e) => {
    if (root.classList.contains('touch')) e.preventDefault();
  });

  // ---- full screen, orientation, the screen kept awake -----------------------------------
  document.addEventListener('fullscreenchange', () => {
    const { orientation } = window.screen;
    if (document.fullscreenElement && root.classList.contains('touch') && orientation &&
      orientation.lock) {
      orientation.lock('landscape').catch(() => root.classList.add('touch-turn'));
    }
    if (!document.fullscreenElement) root.classList.remove('touch-turn');
  });

  let wakeLock = null;
  let wakeWanted = false;
  async function keepAwake() {
    const want = view.screen === 'roundLoop' && !view.paused && !document.hidden;
    if (want === wakeWanted) return;
    wakeWanted = want;
    if (!want) {
      const lock = wakeLock;
      wakeLock = null;
      if (lock) lock.release().catch(() => {});
      return;
    }
    if (!navigator.wakeLock) return;
    try {
      const lock = await navigator.wakeLock.request('screen');
      if (wakeWanted && !wakeLock) wakeLock = lock;
      else lock.release().catch(() => {});
    } catch (error) { /* refused: the screen may dim */ }
  }
  // A hidden page loses its lock: it is asked for again when the page is back.
  document.addEventListener('visibilitychange', () => {
    wakeLock = null;
    wakeWanted = false;
    keepAwake();
  });

  // ---- the back gesture -------------------------------------------------------------------
  // During a round an entry of the page's own stands in the history: the back gesture takes
  // it, and asks before the page is left, as the end button asks for a hold.
  let guarded = false;
  let unguarding = false;
  function guardBack() {
    const want = view.screen === 'roundLoop' && root.classList.contains('touch');
    if (want && !guarded) {
      history.pushState({ cazaRound: true }, '');
      guarded = true;
    } else if (!want && guarded && history.state?.cazaRound) {
      guarded = false;
      unguarding = true;
      history.back();
    }
  }
  window.addEventListener('popstate', () => {
    if (unguarding) {
      unguarding = false;
      return;
    }
    if (!guarded) return;
    guarded = false;
    if (confirm('Leave the page? The game in progress is lost.')) history.back();
    else guardBack();
  });

  // ---- vibration --------------------------------------------------------------------------
  // A shot is a short shake, a hit (in the pass of its shot) a longer one after it; none while
  // the sound is muted (or at no volume), as the game then makes no sound of either.
  const shotShake = [25];
  const hitShake = [25, 40, 70];
  let soundOn = true;
  const setLevel = Module.cazaPage.soundLevel;
  Module.cazaPage.soundLevel = (percent) => {
    setLevel(percent);
    soundOn = percent > 0;
  };
  function shake(was) {
    if (!settings.vibrate || !soundOn || !navigator.vibrate || view.screen !== 'roundLoop' ||
      !root.classList.contains('touch')) return;
    if (view.hits > was.hits) navigator.vibrate(hitShake);
    else if (view.shots > was.shots) navigator.vibrate(shotShake);
  }

  // ---- each step of the game ---------------------------------------------------------------
  Module.cazaPage.touchView = (now) => {
    const was = view;
    view = now;
    // Keys redefined meanwhile: what is held goes with the old keys.
    if (was.keys.join() !== view.keys.join()) {
      releaseAll('fire');
      releaseAll('pause');
      releaseAll('pad');
    }
    const wanted = root.classList.contains('touch-typing');
    root.classList.toggle('touch-typing', wantsKeyboard());
    root.classList.toggle('touch-redefining', view.screen === 'redefineKeys');
    if (wanted && !wantsKeyboard()) closeKeyboard();
    // Decided once the game has handed the thread back, for its next step.
    queueMicrotask(steer);
    keepAwake();
    if (was.screen !== view.screen) guardBack();
    shake(was);
  };

  // The game has ended, or a recording plays: no round is played by the player.
  for (const name of ['ended', 'replayStarted']) {
    const told = Module.cazaPage[name];
    Module.cazaPage[name] = (...args) => {
      told(...args);
      view = { ...view, screen: '' };
      steer();
      keepAwake();
      guardBack();
    };
  }

  // For tests: the settings, and the sight's view as the touch controls last had it.
  window.cazaTouch = { view: () => view, settings: () => ({ ...settings }) };
})();

// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's game pads, for the program (host/web/page_pads.cpp), which reads them at the
// game's own steps, and for the page after the game has ended (a press plays again). The
// browser is asked for them only while one is connected: with none, a reading costs nothing
// and no timer runs.
//
// For as long as a page listens for a pad to come, the browser polls every pad sixty times a
// second, on a thread of its own, and that costs more than the whole game. A player at the
// keyboard or the touch screen has no pad in hand: while a key is held, and for ten seconds
// after the keyboard or the screen was last used, the page does not listen, unless a pad is
// connected already. The pad's first press is noticed once the player has put the keyboard
// down that long.
'use strict';
const cazaGamepads = (() => {
  const connected = new Set(); // the indices of the pads the browser has announced
  const comers = []; // the page's own calls at a pad's coming
  const quietMilliseconds = 10000;
  const elsewhere = { until: 0, timer: 0, held: new Set() };
  let listening = false;

  function connect(e) {
    connected.add(e.gamepad.index);
    for (const comer of comers) comer(e);
    watchSoon();
  }
  function disconnect(e) {
    connected.delete(e.gamepad.index);
    listenAsDue();
  }

  function listenAsDue() {
    const wanted = connected.size > 0 ||
      (elsewhere.held.size === 0 && performance.now() >= elsewhere.until);
    if (wanted === listening) return;
    listening = wanted;
    const method = wanted ? 'addEventListener' : 'removeEventListener';
    window[method]('gamepadconnected', connect);
    window[method]('gamepaddisconnected', disconnect);
  }

  // One timer at most, however many keys come: it looks again when the quiet is due.
  function quietLater() {
    elsewhere.timer = 0;
    const left = elsewhere.until - performance.now();
    if (left > 0) elsewhere.timer = setTimeout(quietLater, left);
    else listenAsDue();
  }
  function usedElsewhere() {
    elsewhere.until = performance.now() + quietMilliseconds;
    listenAsDue();
    if (!elsewhere.timer) elsewhere.timer = setTimeout(quietLater, quietMilliseconds);
  }
  window.addEventListener('keydown', (e) => {
    if (!e.isTrusted) return;
    elsewhere.held.add(e.code);
    usedElsewhere();
  }, { capture: true });
  window.addEventListener('keyup', (e) => {
    if (!e.isTrusted) return;
    elsewhere.held.delete(e.code);
    usedElsewhere();
  }, { capture: true });
  window.addEventListener('blur', () => {
    elsewhere.held.clear(); // their releases go elsewhere
    listenAsDue();
  });
  window.addEventListener('touchstart', usedElsewhere, { capture: true, passive: true });
  listenAsDue();

  // The buttons of the browser's standard layout in the program's order: the d-pad's up,
  // down, left and right, the face buttons south, east, west and north, Start, Back and
  // Guide (the host's: it opens the options).
  const buttons = [12, 13, 14, 15, 0, 1, 2, 3, 9, 8, 16];
  const stickAxes = [0, 1]; // the left stick's x and y, -1 to 1, y growing downwards

  const axisValue = (v) => Math.max(-32768, Math.min(32767, Math.round((v || 0) * 32767)));

  // Every pad with the standard layout at once, into `out`; false when there is none.
  function read(out) {
    if (connected.size === 0 || !navigator.getGamepads) return false;
    out.fill(0);
    let any = false;
    for (const pad of navigator.getGamepads()) {
      // A pad the browser cannot lay out as the standard one has no known A or Start.
      if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
      any = true;
      buttons.forEach((b, i) => {
        if (pad.buttons[b] && pad.buttons[b].pressed) out[i] = 1;
      });
      stickAxes.forEach((a, i) => {
        const v = axisValue(pad.axes[a]);
        if (Math.abs(v) > Math.abs(out[buttons.length + i])) out[buttons.length + i] = v;
      });
    }
    return any;
  }

  // While no game runs (it has ended), nothing reads the pads at its steps: a press of a
  // button then calls `waiting`, read at the page's frames, only while a pad is connected.
  const wait = { pressed: null, stillWaiting: null, frame: 0, before: null };

  function watchSoon() {
    if (wait.pressed && !wait.frame && connected.size > 0) wait.frame = requestAnimationFrame(watch);
  }

  function watch() {
    wait.frame = 0;
    if (!wait.pressed || !wait.stillWaiting()) {
      wait.pressed = null;
      return;
    }
    const now = new Int32Array(buttons.length + stickAxes.length);
    if (!read(now)) {
      wait.before = null; // the pad connected next starts the watch again
      return;
    }
    // A button that goes down: one held as the wait began does not count until let go.
    const press = wait.before && buttons.some((_, i) => now[i] && !wait.before[i]);
    wait.before = now;
    if (press) {
      const pressed = wait.pressed;
      wait.pressed = null;
      pressed();
      return;
    }
    watchSoon();
  }

  return {
    // Calls `comer(event)` when a pad comes (its first press the browser announces).
    whenConnected(comer) {
      comers.push(comer);
    },
    // Calls `pressed` at the next press of a pad's button, as long as `stillWaiting()`.
    untilPressed(pressed, stillWaiting) {
      Object.assign(wait, { pressed, stillWaiting, before: null });
      watchSoon();
    },
    // Every pad with the standard layout at once, into `out` (the buttons 1 when pressed,
    // then the stick's x and y, -32768 to 32767): a button held on any pad is held, and the
    // stick pushed furthest leads. False when there is none.
    read,
  };
})();

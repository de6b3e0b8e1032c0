// SPDX-License-Identifier: GPL-3.0-or-later
// The look over the page's picture, drawn by the window's own code: the program lays the
// picture out at the shown size in device pixels with the look chosen (caza_web_look_lay_out:
// host/present's enlargement and CRT look, as the window's), and a canvas of that size takes
// the picture's place while the look is on. Of each picture only the shown rows that changed
// come back and are drawn. The picture's canvas stays below, unseen, to take the pointer and
// the keys, and keeps the game's pixels as they are.
//
//   const look = cazaCrtLook(pictureCanvas);
//   look.set(name, scaling) with a look's name (plain, crt, crt-strong);   look.draw(rgba,
//   width, height, firstRow, rows) for each picture's rows sent to the canvas;   look.mode()
// Every look of the host's table but plain (the pixels as they are) is drawn so.
'use strict';
// eslint-disable-next-line no-unused-vars
function cazaCrtLook(picture) {
  const layer = document.createElement('canvas');
  layer.className = 'crt-look';
  layer.hidden = true;
  layer.setAttribute('aria-hidden', 'true');
  picture.after(layer);
  // Desynchronized as the picture's canvas is, for the same reason (page.js).
  const context = layer.getContext('2d', { alpha: false, desynchronized: true });
  let on = false;
  // The program's side of the look, once it runs (the page sets the look before it does).
  const ready = () => typeof Module === 'object' && Boolean(Module._caza_web_look_choose);
  let pixels = 0; // where the program writes the shown picture's address

  // The layer covers the picture's box exactly, in device pixels.
  function fit() {
    const box = picture.getBoundingClientRect();
    const parent = layer.offsetParent?.getBoundingClientRect() ?? { left: 0, top: 0 };
    Object.assign(layer.style, {
      left: `${box.left - parent.left}px`, top: `${box.top - parent.top}px`,
      width: `${box.width}px`, height: `${box.height}px`,
    });
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(box.width * ratio));
    const h = Math.max(1, Math.round(box.height * ratio));
    if (layer.width !== w || layer.height !== h) {
      layer.width = w;
      layer.height = h;
    }
  }

  // Rows firstRow.. of the picture (rgba: a view of the program's memory; rows 0: as it was)
  // laid out with the look, and each band of shown rows that changed drawn.
  function layOut(rgba, width, height, firstRow, rows) {
    pixels ||= Module._malloc(4);
    const bands = Module._caza_web_look_lay_out(rgba ? rgba.byteOffset : 0, width, height,
      firstRow, rows, layer.width, layer.height, pixels) >> 2;
    const count = Module.HEAP32[bands];
    if (count === 0) return;
    const all = new Uint8ClampedArray(Module.HEAPU8.buffer, Module.HEAP32[pixels >> 2],
      layer.width * layer.height * 4);
    const shown = new ImageData(all, layer.width, layer.height);
    for (let i = 0; i < count; i++) {
      const [first, n] = Module.HEAP32.subarray(bands + 1 + 2 * i, bands + 3 + 2 * i);
      context.putImageData(shown, 0, 0, 0, first, layer.width, n);
    }
  }

  // The whole picture as its canvas holds it, for a look turned on or a new size.
  function layOutWhole() {
    if (!picture.width || !picture.height) return;
    const whole = picture.getContext('2d').getImageData(0, 0, picture.width, picture.height);
    const copy = Module._malloc(whole.data.length);
    Module.HEAPU8.set(whole.data, copy);
    layOut(new Uint8ClampedArray(Module.HEAPU8.buffer, copy, whole.data.length), picture.width,
      picture.height, 0, picture.height);
    Module._free(copy);
  }

  function draw(rgba, width, height, firstRow, rows) {
    if (!on) return;
    fit();
    layOut(rgba, width, height, firstRow, rows);
  }

  new ResizeObserver(() => {
    if (!on) return;
    fit();
    layOut(null, picture.width, picture.height, 0, 0);
  }).observe(picture);

  const chosen = { scaling: 'sharp', look: 'plain' };
  const shownLook = {
    // A look of the host's table ('crt', 'plain', ...), over the layout of the scaling named
    // (sharp, exact, fill).
    set(look, scaling = 'sharp') {
      Object.assign(chosen, { scaling, look });
      const wasOn = on;
      on = look !== 'plain' && ready();
      layer.hidden = !on;
      picture.classList.toggle('crt-look-under', on);
      if (!ready()) return;
      const [scalingText, lookText] = [scaling, look].map((name) => {
        const size = Module.lengthBytesUTF8(name) + 1;
        const text = Module._malloc(size);
        Module.stringToUTF8(name, text, size);
        return text;
      });
      Module._caza_web_look_choose(scalingText, lookText);
      Module._free(scalingText);
      Module._free(lookText);
      if (!on) return;
      fit();
      if (wasOn) layOut(null, picture.width, picture.height, 0, 0);
      else layOutWhole();
    },
    draw,
    // The look's name while one is on ('crt'), else 'off'.
    mode: () => (on ? chosen.look : 'off'),
    layer,
  };
  // A layer whose drawing the browser dropped (its graphics memory lost) is laid out whole
  // again: the look chosen anew starts afresh.
  layer.addEventListener('contextrestored', () => {
    if (!on) return;
    const { look, scaling } = chosen;
    shownLook.set('plain', scaling);
    shownLook.set(look, scaling);
  });
  return shownLook;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the built page on a phone (not a test), in headless Chromium with a phone's screen
// and touch (the DevTools protocol's touch events):
//
//   node tests/web/measure_touch.mjs taps [--count N] [--hold MS]... SITE_FOLDER
//   node tests/web/measure_touch.mjs aim [--aim finger|above|trackpad]... [--seed N] SITE_FOLDER
//
// taps: in round 1, N taps (20 by default) on the Fire button, each held MS milliseconds
// (0 and 30 by default; --hold may be given again), a shot's cooldown apart, and how many
// of them fired a shot.
//
// aim: round 1 played by a modelled player in each way of aiming (all three by default) and
// each orientation of a 390 x 844 phone, and the targets hit of those launched and of the
// shots fired. The player sees the game 220 ms late: it aims where the nearest target it
// sees will be that much later, its finger 1.6 mm off (a normal spread, drawn again for each
// aim, from --seed), and taps Fire (80 ms) when the sight it sees is on the target it sees.
// On a trackpad it drags from the middle of the picture (in portrait, of the band under it)
// by the way the sight must go, as far as its speed asks, and starts again from the middle
// at the edge.
import { chromium } from 'playwright-core';
import { browserPath, chromiumArguments } from './chromium.mjs';
import { serveFolder } from './serve_folder.mjs';

const options = { count: 20, holds: [], aims: [], seed: 1 };
const positional = [];
for (const argv = process.argv.slice(2); argv.length;) {
  const word = argv.shift();
  if (word === '--count') options.count = Number(argv.shift());
  else if (word === '--hold') options.holds.push(Number(argv.shift()));
  else if (word === '--aim') options.aims.push(argv.shift());
  else if (word === '--seed') options.seed = Number(argv.shift());
  else positional.push(word);
}
const [what, siteFolder] = positional;
if (!['taps', 'aim'].includes(what) || !siteFolder) {
  console.error('usage: measure_touch.mjs taps [--count N] [--hold MS]... SITE_FOLDER\n' +
    '       measure_touch.mjs aim [--aim finger|above|trackpad]... [--seed N] SITE_FOLDER');
  process.exit(2);
}
if (options.holds.length === 0) options.holds = [0, 30];
if (options.aims.length === 0) options.aims = ['finger', 'above', 'trackpad'];

const state = (page) => page.evaluate(() => window.caza.state());

// A phone's page in round 1, started by touch, and its fingers.
async function phoneInRound(browser, url, viewport = { width: 844, height: 390 }, kept = null) {
  const context = await browser.newContext({ viewport, isMobile: true, hasTouch: true,
    deviceScaleFactor: 2 });
  if (kept) {
    await context.addInitScript((text) => localStorage.setItem('caza.touch', text),
      JSON.stringify(kept));
  }
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type,
    touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id: p.id ?? id })) });
  const pictureAt = (x, y) => page.evaluate(([px, py]) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + (px / 320) * r.width, y: r.top + (py / 200) * r.height };
  }, [x, y]);
  // Menu line 1, text row 14: a round of the championship.
  const line = await pictureAt(160, 8 * 14 + 4);
  await touch('touchStart', [line]);
  await page.waitForTimeout(120);
  await touch('touchEnd', []);
  await page.waitForFunction(() => window.caza.state()?.screen === 'roundLoop');
  return { context, page, touch, pictureAt };
}

async function measureTaps(browser, url) {
  for (const hold of options.holds) {
    const { context, page, touch } = await phoneInRound(browser, url);
    const fire = await page.evaluate(() => {
      const r = document.getElementById('touch-fire').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2, id: 5 };
    });
    let fired = 0;
    for (let i = 0; i < options.count; i++) {
      const before = (await state(page)).shotsFired;
      await touch('touchStart', [fire]);
      if (hold > 0) await page.waitForTimeout(hold);
      await touch('touchEnd', []);
      // Past the shot's cooldown of 5 passes (275 ms) and the picture's next frames.
      await page.waitForTimeout(450);
      if ((await state(page)).shotsFired > before) fired++;
    }
    console.log(`taps of ${hold} ms: ${fired} of ${options.count} fired`);
    await context.close();
  }
}

// Numbers of a normal spread, the same from the same seed (xorshift, Box-Muller).
function normals(seed) {
  let x = seed >>> 0 || 1;
  const uniform = () => {
    x ^= x << 13; x >>>= 0;
    x ^= x >>> 17;
    x ^= x << 5; x >>>= 0;
    return (x + 0.5) / 4294967296;
  };
  return () => Math.sqrt(-2 * Math.log(uniform())) * Math.cos(2 * Math.PI * uniform());
}

const lateMs = 220;
const offMillimetres = 1.6;
const cssPixelsPerMillimetre = 96 / 25.4;
const sightMiddle = (s) => ({ x: s.sightCol * 4 + 8, y: s.sightRow + 8 });
// Every target on the screen in a state: its name and its middle in the game's pixels.
function targetsOf(s) {
  const found = [];
  for (const name of ['plateFromLeft', 'plateFromRight']) {
    if (s[name].row < 200) found.push({ name, x: s[name].col * 4 + 8, y: s[name].row + 4 });
  }
  for (const name of ['duckFromLeft', 'duckFromRight', 'rabbitFromLeft', 'rabbitFromRight']) {
    if (s[name].state <= 1) found.push({ name, x: s[name].col * 4 + 12, y: s[name].row + 8 });
  }
  return found;
}

async function playRound(browser, url, aim, orientation) {
  const viewport = orientation === 'portrait' ? { width: 390, height: 844 }
    : { width: 844, height: 390 };
  const { context, page, touch, pictureAt } = await phoneInRound(browser, url, viewport,
    { aim });
  const spread = normals(options.seed);
  const rect = (selector) => page.evaluate((sel) => {
    const r = document.querySelector(sel).getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  }, selector);
  const picture = await rect('#canvas');
  const surface = aim === 'trackpad' && orientation === 'portrait' ? await rect('#touch-trackpad')
    : picture;
  const fireButton = await rect('#touch-fire');
  const fire = { x: fireButton.left + fireButton.width / 2,
    y: fireButton.top + fireButton.height / 2 };
  const speed = 1.5; // the trackpad's, as the page keeps it by default
  const cssPerGamePixel = picture.width / 320;
  const down = new Map();
  const send = (type) => touch(type, [...down].map(([id, p]) => ({ ...p, id })));
  const history = [];
  let error = { x: 0, y: 0 };
  let aimed = '';
  let drag = null; // the trackpad's: where the finger started and the sight it saw then
  let firedAt = -1e9;
  const start = Date.now();
  for (;;) {
    const now = Date.now() - start;
    const s = await state(page);
    if (!s || s.screen !== 'roundLoop') break;
    history.push({ at: now, s });
    while (history.length > 2 && history[1].at <= now - lateMs) history.shift();
    const seen = history[0].s;
    const before = history.length > 1 ? history[1] : null;
    const sight = sightMiddle(seen);
    const targets = targetsOf(seen);
    const target = targets.sort((a, b) => Math.hypot(a.x - sight.x, a.y - sight.y) -
      Math.hypot(b.x - sight.x, b.y - sight.y))[0];
    if (target) {
      if (target.name !== aimed) {
        aimed = target.name;
        const off = offMillimetres * cssPixelsPerMillimetre;
        error = { x: spread() * off, y: spread() * off };
      }
      // Where it will be as late as the player sees it, at the speed it seemed to go.
      const later = before && targetsOf(before.s).find((t) => t.name === target.name);
      const dt = before ? Math.max(1, before.at - history[0].at) : 1;
      const lead = later ? { x: (later.x - target.x) / dt * lateMs, y: (later.y - target.y) / dt *
        lateMs } : { x: 0, y: 0 };
      const goal = { x: target.x + lead.x, y: target.y + lead.y };
      let finger;
      if (aim === 'trackpad') {
        if (!drag) {
          drag = { from: { x: surface.left + surface.width / 2, y: surface.top +
            surface.height / 2 }, sight };
        }
        const gain = cssPerGamePixel / speed;
        finger = { x: drag.from.x + (goal.x - drag.sight.x) * gain + error.x,
          y: drag.from.y + (goal.y - drag.sight.y) * gain + error.y };
        const inside = finger.x > surface.left && finger.x < surface.left + surface.width &&
          finger.y > surface.top && finger.y < surface.top + surface.height;
        if (!inside) {
          // At the edge the finger lifts, and starts again from the middle.
          if (down.has(1)) {
            down.delete(1);
            await send('touchEnd');
          }
          drag = null;
          finger = null;
        }
      } else {
        const lift = aim === 'above' ? 12 * cssPixelsPerMillimetre : 0;
        const p = await pictureAt(goal.x, goal.y);
        finger = { x: p.x + error.x, y: p.y + lift + error.y };
      }
      if (finger) {
        const first = !down.has(1);
        down.set(1, finger);
        await send(first ? 'touchStart' : 'touchMove');
      }
      const on = Math.abs(sight.x - target.x) < 12 && Math.abs(sight.y - target.y) < 12;
      if (on && now - firedAt > 300) {
        firedAt = now;
        down.set(2, fire);
        await send('touchStart');
        await page.waitForTimeout(80);
        down.delete(2);
        await send('touchEnd');
      }
    } else if (down.has(1)) {
      down.delete(1);
      drag = null;
      await send('touchEnd');
    }
    await page.waitForTimeout(30);
  }
  const s = history[history.length - 1].s;
  await context.close();
  const hits = s.platesHit + s.ducksHit + s.rabbitsHit;
  const launched = s.platesLaunched + s.ducksLaunched + s.rabbitsLaunched;
  return { hits, launched, shots: s.shotsFired };
}

async function measureAim(browser, url) {
  console.log('aim      orientation  hit/launched  hit/shots');
  for (const aim of options.aims) {
    for (const orientation of ['landscape', 'portrait']) {
      const r = await playRound(browser, url, aim, orientation);
      const percent = (a, b) => (b ? ((100 * a) / b).toFixed(0) : '-') + '%';
      console.log(`${aim.padEnd(8)} ${orientation.padEnd(12)} ${r.hits}/${r.launched} ` +
        `(${percent(r.hits, r.launched)})  ${r.hits}/${r.shots} (${percent(r.hits, r.shots)})`);
    }
  }
}

const site = await serveFolder(siteFolder);
const browser = await chromium.launch({ executablePath: browserPath(), args: chromiumArguments() });
try {
  if (what === 'taps') await measureTaps(browser, site.url);
  else await measureAim(browser, site.url);
} finally {
  await browser.close();
  site.close();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a phone, in headless Chromium with a phone's screen and touch (the DevTools
// protocol's touch events), in portrait and in landscape: the controls show from the start
// and go with a game's key (never a volume key), never cover the picture and never make the
// page scroll, every target 44 px or more and 8 px apart; every choice of the page through
// the settings sheet; the sight still under a finger swaying on a cell's line; the back
// gesture asking before a round is left; the sight above the finger and dragged as on a
// trackpad (the band under the picture in portrait); a tablet's picture as large as its
// screen allows beside compact controls; the phone shaken with a shot and a hit,
// never with the vibration off or the sound muted; the menu
// by touch, the sight brought under a finger, fire, pause and the pause undone by a tap, the
// d-pad and the left-handed sides kept across visits, the keys redefined through the phone's
// keyboard and followed by the touch controls, a name typed through it after a round played
// by touch, the screen kept awake only while a round is played, full screen turned to
// landscape, and the pace kept with the CPU slowed four times.
//
// A game played by touch and saved with the recording button replays natively, every check
// holding.
//
// Usage: node touch_test.mjs SITE_FOLDER CAZA
//   CAZA  the native program, which replays the page's recording headless
// With CAZA_PAGE_SHOTS naming a folder, screenshots of the menu and a round in both
// orientations are written there.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { test } from './bounded_test.mjs';
import { chromium } from 'playwright-core';
import { browserPath, chromiumArguments } from './chromium.mjs';
import { serveFolder } from './serve_folder.mjs';

const [siteFolder, nativeCaza] = process.argv.slice(2);
assert.ok(siteFolder && nativeCaza, 'usage: touch_test.mjs SITE_FOLDER CAZA');

const phones = {
  portrait: { width: 390, height: 844 },
  landscape: { width: 844, height: 390 },
};

let site;
let browser;
const consoleErrors = [];

before(async () => {
  site = await serveFolder(siteFolder);
  browser = await chromium.launch({ executablePath: browserPath(), args: chromiumArguments() });
});

after(async () => {
  await browser?.close();
  site?.close();
});

// What the page does with the screen's wake lock and orientation, seen through stand-ins.
function watchDeviceCalls() {
  window.deviceCalls = { locksHeld: 0, locksAsked: 0, orientation: [], vibrations: [] };
  const calls = window.deviceCalls;
  navigator.vibrate = (pattern) => {
    calls.vibrations.push(pattern);
    return true;
  };
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: {
    request: async () => {
      calls.locksAsked++;
      calls.locksHeld++;
      let released = false;
      return { release: async () => { if (!released) { released = true; calls.locksHeld--; } } };
    },
  } });
  screen.orientation.lock = async (to) => { calls.orientation.push(to); };
}

// A phone's page: its context, the page at the main menu, and its touch screen.
async function openPhone(orientation, context = null) {
  const owner = context || await browser.newContext({ viewport: phones[orientation],
    isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  if (!context) await owner.addInitScript(watchDeviceCalls);
  const page = await owner.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(e.message));
  await page.goto(site.url);
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  const cdp = await owner.newCDPSession(page);
  return { page, context: owner, finger: fingers(page, cdp) };
}

// Touches through the DevTools protocol, at points of the page or of the game's picture.
function fingers(page, cdp) {
  // Every finger on the screen now, by its id.
  const down = new Map();
  const send = (type) => cdp.send('Input.dispatchTouchEvent', { type,
    touchPoints: [...down].map(([id, p]) => ({ x: p.x, y: p.y, id })) });
  const finger = {
    async start(point, id = 1) {
      down.set(id, point);
      await send('touchStart');
    },
    async move(point, id = 1) {
      down.set(id, point);
      await send('touchMove');
    },
    // The fingers still down are sent: the one missing is the one lifted.
    async end(id = 1) {
      down.delete(id);
      await send('touchEnd');
    },
    async tap(point, holdMs = 120) {
      await finger.start(point, 9);
      await page.waitForTimeout(holdMs);
      await finger.end(9);
    },
    // The page's point over the game's pixel (x, y) of its 320 x 200 picture.
    picture: (x, y) => page.evaluate(([px, py]) => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left + (px / 320) * r.width, y: r.top + (py / 200) * r.height };
    }, [x, y]),
    // A choice of the page's, through the settings button and its sheet.
    async choose(selector) {
      if (await page.isHidden('#touch-settings')) {
        await finger.tap(await finger.on('#touch-settings-open'));
      }
      await page.waitForSelector(selector, { state: 'visible' });
      await finger.tap(await finger.on(selector));
    },
    // The middle of an element.
    on: (selector) => page.evaluate((s) => {
      const r = document.querySelector(s).getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, selector),
  };
  return finger;
}

const state = (page) => page.evaluate(() => window.caza.state());
const untilState = (page, source, arg, timeout = 30000) => page.waitForFunction(([s, a]) => {
  const st = window.caza.state();
  return st !== null && new Function('s', 'a', 'return ' + s)(st, a);
}, [source, arg], { timeout });
const shot = (page, name) => process.env.CAZA_PAGE_SHOTS &&
  page.screenshot({ path: join(process.env.CAZA_PAGE_SHOTS, name + '.png') });
const controlsShown = (page) => page.evaluate(() => document.documentElement.classList.contains('touch'));

// The main menu's line k is text row 13 + 2k, its middle at pixel row 8 (12 + 2k) + 4.
const menuLine = (k) => [160, 8 * (12 + 2 * k) + 4];

// Waits until the sight has stood still for half a second; its place then.
async function sightAtRest(page) {
  let last = '';
  let still = 0;
  for (let tries = 0; tries < 100 && still < 5; tries++) {
    const s = await state(page);
    const now = `${s.sightRow},${s.sightCol}`;
    still = now === last ? still + 1 : 0;
    last = now;
    await page.waitForTimeout(100);
  }
  const s = await state(page);
  return { row: s.sightRow, col: s.sightCol };
}

// Where the middle of the 16 x 16 sight can be: pixel columns 8-312, rows 8-112.
const reachable = ({ x, y }) => ({ x: Math.min(312, Math.max(8, x)), y: Math.min(112, Math.max(8, y)) });

// The rectangles of the picture and of every control shown, and how far the page scrolls.
const layout = (page) => page.evaluate(() => {
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const controls = [...document.querySelectorAll('.touch-panel button, #touch-pad, #touch-notes')]
    .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden')
    .map((e) => ({ id: e.id || e.textContent, ...box(e) }));
  window.scrollTo(0, 100);
  const scrolled = [window.scrollX, window.scrollY, document.scrollingElement.scrollTop];
  return { picture: box(document.getElementById('canvas')), controls, scrolled,
    view: { width: innerWidth, height: innerHeight },
    scrolls: document.scrollingElement.scrollHeight > innerHeight ||
      document.scrollingElement.scrollWidth > innerWidth };
});

// Every target at least 44 pixels (48 dp) each way, and 8 apart from every other.
function fingerSized(targets) {
  for (const a of targets) {
    assert.ok(a.width >= 44 && a.height >= 44, `${a.id} is ${a.width} x ${a.height}`);
    for (const b of targets) {
      if (a === b) continue;
      const gap = Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);
      assert.ok(gap >= 7.5, `${a.id} and ${b.id} are ${gap} apart`);
    }
  }
}

const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
  a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

for (const orientation of Object.keys(phones)) {
  test(`${orientation}: a phone opens with the touch layout before any touch, a desktop ` +
    'without touch with its own page', async () => {
    const { page, context } = await openPhone(orientation);
    await page.waitForFunction(() => document.documentElement.classList.contains('touch'));
    assert.equal(await page.isVisible('#touch-fire'), true);
    assert.equal(await page.isVisible('#help'), false);
    const { scrolls, scrolled } = await layout(page);
    assert.deepEqual([scrolls, scrolled], [false, [0, 0, 0]]);
    await context.close();

    const desktop = await browser.newContext({ viewport: phones[orientation] });
    const plain = await desktop.newPage();
    await plain.goto(site.url);
    await plain.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
    await plain.waitForTimeout(200);
    assert.equal(await controlsShown(plain), false);
    assert.equal(await plain.isVisible('#help'), true);
    await desktop.close();
  });
}

test('the first touch starts the sound, a tap goes on from the record table, a volume key ' +
  "leaves the controls, a game's key hides them and the touch that brings them back acts",
async () => {
  const { page, context, finger } = await openPhone('portrait');
  // A touch on the title picture, no menu line: the menu stays.
  await finger.tap(await finger.picture(160, 40));
  assert.equal((await state(page)).screen, 'mainMenu');
  // The first touch starts the sound, as the first key does.
  await page.waitForFunction(() => window.caza.soundRate() > 0);
  assert.equal(await page.textContent('#notice'), '');
  // A screen that waits for a key goes on with a tap.
  await finger.tap(await finger.picture(...menuLine(4)));
  await untilState(page, "s.screen == 'showRecordTable'");
  await page.waitForTimeout(300);
  await finger.tap(await finger.picture(160, 100));
  await untilState(page, "s.screen == 'mainMenu'");
  // The phone's own keys are no keys of the game's.
  const cdp = await context.newCDPSession(page);
  for (const [key, keyCode] of [['AudioVolumeUp', 175], ['AudioVolumeDown', 174],
    ['AudioVolumeMute', 173]]) {
    for (const type of ['rawKeyDown', 'keyUp']) {
      await cdp.send('Input.dispatchKeyEvent', { type, key, code: key,
        windowsVirtualKeyCode: keyCode });
    }
  }
  await page.waitForTimeout(200);
  assert.equal(await controlsShown(page), true, 'a volume key leaves the controls');
  await page.keyboard.press('KeyX');
  await page.waitForFunction(() => !document.documentElement.classList.contains('touch'));
  assert.equal(await page.isVisible('#help'), true);
  await page.waitForTimeout(300);
  // The touch that brings the controls back does what it touches.
  await finger.tap(await finger.picture(...menuLine(4)));
  await untilState(page, "s.screen == 'showRecordTable'");
  assert.equal(await controlsShown(page), true);
  await context.close();
});

for (const orientation of Object.keys(phones)) {
  test(`${orientation}: the menu, the sight, fire and pause by touch, and the controls ` +
    'beside the picture', async (t) => {
    const { page, context, finger } = await openPhone(orientation);
    await finger.tap(await finger.picture(160, 40));
    await page.waitForFunction(() => document.documentElement.classList.contains('touch'));
    await page.waitForTimeout(300);
    await shot(page, `touch-menu-${orientation}`);

    await t.test('nothing covers the picture, nothing scrolls, a long press does nothing',
      async () => {
      const { picture, controls, scrolled, scrolls, view } = await layout(page);
      // The picture fills the width in portrait and the height in landscape.
      if (orientation === 'portrait') assert.ok(Math.abs(picture.width - view.width) < 1);
      else assert.ok(Math.abs(picture.height - view.height) < 1);
      assert.ok(controls.length >= 5, JSON.stringify(controls));
      for (const c of controls) {
        assert.ok(!overlaps(c, picture), `${c.id} covers the picture`);
        assert.ok(c.left >= 0 && c.top >= 0 && c.right <= view.width + 0.5 &&
          c.bottom <= view.height + 0.5, `${c.id} off the screen`);
      }
      assert.deepEqual(scrolled, [0, 0, 0]);
      assert.equal(scrolls, false);
      fingerSized(controls.filter((c) => c.id !== 'touch-notes'));
      // A long press selects no text and opens no menu of the browser's.
      assert.deepEqual(await page.evaluate(() => [getComputedStyle(document.body).userSelect,
        !document.getElementById('canvas').dispatchEvent(new MouseEvent('contextmenu',
          { bubbles: true, cancelable: true }))]), ['none', true]);
    });

    await finger.tap(await finger.picture(...menuLine(1)));
    await untilState(page, "s.screen == 'roundLoop'");
    const calls = () => page.evaluate(() => window.deviceCalls);
    await page.waitForFunction(() => window.deviceCalls.locksHeld === 1);

    await t.test('the sight comes to within one step of the finger, and stays when it lifts',
      async () => {
        const errors = [];
        // Each point in the game's pixels; the last two beyond where the sight can go.
        for (const point of [{ x: 60, y: 30 }, { x: 250, y: 90 }, { x: 163, y: 61 },
          { x: 300, y: 5 }, { x: 20, y: 180 }]) {
          await finger.start(await finger.picture(point.x, point.y));
          const sight = await sightAtRest(page);
          const wanted = reachable(point);
          const error = { x: sight.col * 4 + 8 - wanted.x, y: sight.row + 8 - wanted.y };
          errors.push(Math.max(Math.abs(error.x), Math.abs(error.y)));
          assert.ok(Math.abs(error.x) <= 8 && Math.abs(error.y) <= 8,
            `finger at ${JSON.stringify(point)}, sight's middle off by ${JSON.stringify(error)}`);
          await finger.end();
        }
        t.diagnostic(`the sight stopped at most ${Math.max(...errors)} pixels from the finger ` +
          `(each: ${errors.join(', ')})`);
        // A finger moved on steers on; lifted, the keys go with it.
        await finger.start(await finger.picture(40, 20));
        await sightAtRest(page);
        await finger.move(await finger.picture(280, 100));
        const there = await sightAtRest(page);
        assert.ok(there.col * 4 + 8 >= 272 && there.row >= 88, JSON.stringify(there));
        await finger.end();
        await page.waitForTimeout(300);
        assert.deepEqual(await sightAtRest(page), there);
        assert.equal((await state(page)).sightMoved, 0);
      });
    await shot(page, `touch-round-${orientation}`);

    await t.test('a finger resting on the line between two cells holds the sight still',
      async () => {
        await page.evaluate(() => {
          window.directionPresses = 0;
          window.addEventListener('keydown', (e) => {
            const directions = window.cazaTouch.view().keys.slice(0, 4);
            if (directions.includes(e.code)) window.directionPresses++;
          }, { capture: true });
        });
        // Pixel 100 across and 60 down lie on the lines between two cells each way.
        await finger.start(await finger.picture(101, 61));
        await sightAtRest(page);
        const moved = await page.evaluate(() => window.directionPresses);
        for (let i = 0; i < 60; i++) {
          const sway = i % 2 === 0 ? -1 : 1;
          await finger.move(await finger.picture(100 + sway, 60 + sway));
          await page.waitForTimeout(50);
        }
        assert.equal(await page.evaluate(() => window.directionPresses), moved,
          'a sway of a pixel presses no key');
        // A finger moved on by a cell still steers.
        await finger.move(await finger.picture(112, 72));
        await untilState(page, 's.sightRow == 64 && s.sightCol == 26', null, 5000);
        await finger.end();
      });

    await t.test('the fire button fires while held, and on a tap of no time', async () => {
      const before = (await state(page)).shotsFired;
      await finger.start(await finger.on('#touch-fire'), 2);
      await untilState(page, 's.shotsFired >= a + 2', before + 2);
      await finger.end(2);
      const fired = (await state(page)).shotsFired;
      await page.waitForTimeout(600);
      assert.equal((await state(page)).shotsFired, fired, 'no shot once it is let go');
      // A tap lifted at once still reaches the round, which reads the key once a tick.
      for (let i = 1; i <= 4; i++) {
        await finger.start(await finger.on('#touch-fire'), 2);
        await finger.end(2);
        await page.waitForTimeout(450); // past the shot's cooldown
        assert.equal((await state(page)).shotsFired, fired + i, `quick tap ${i} fires once`);
      }
    });

    await t.test('every choice of the page by touch, on targets a finger hits', async () => {
      await finger.tap(await finger.on('#touch-settings-open'));
      await page.waitForSelector('#touch-settings', { state: 'visible' });
      await shot(page, `touch-settings-${orientation}`);
      const choices = await page.evaluate(() => [
        ...document.querySelectorAll('#touch-settings button')].filter((e) => !e.hidden)
        .map((e) => {
          const r = e.getBoundingClientRect();
          return { id: e.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
            width: r.width, height: r.height };
        }));
      assert.deepEqual(choices.map((c) => c.id), ['touch-scheme', 'touch-aiming', 'touch-hand',
        'touch-size', 'touch-vibrate', 'touch-fullscreen', 'touch-save', 'touch-options', 'touch-open-recording',
        'touch-forget', 'touch-settings-close']);
      fingerSized(choices);
      const { view } = await layout(page);
      for (const c of choices) {
        assert.ok(c.top >= 0 && c.bottom <= view.height, `${c.id} off the screen`);
      }
      await finger.tap(await finger.on('#touch-settings-close'));
      await page.waitForSelector('#touch-settings', { state: 'hidden' });
      // The options stand the game still until they are closed the same way.
      await finger.choose('#touch-options');
      await page.waitForTimeout(300);
      const stood = (await state(page)).unit;
      await page.waitForTimeout(500);
      assert.equal((await state(page)).unit, stood, 'the options hold the game');
      await finger.choose('#touch-options');
      await untilState(page, 's.unit > a', stood);
    });

    await t.test('the pause button pauses, the screen may sleep, a tap goes on', async () => {
      await finger.tap(await finger.on('#touch-pause'));
      await page.waitForSelector('#paused', { state: 'visible' });
      assert.equal(await page.textContent('#paused'), 'Paused: tap the picture to go on');
      await page.waitForFunction(() => window.deviceCalls.locksHeld === 0);
      const stopped = (await state(page)).clockSeconds;
      const sight = await sightAtRest(page);
      await page.waitForTimeout(1200);
      assert.equal((await state(page)).clockSeconds, stopped);
      // The pause button again keeps the pause, as the key does.
      await finger.tap(await finger.on('#touch-pause'));
      await page.waitForTimeout(500);
      assert.equal(await page.isVisible('#paused'), true);
      await finger.tap(await finger.picture(300, 10));
      await page.waitForSelector('#paused', { state: 'hidden' });
      await untilState(page, 's.clockSeconds != a', stopped);
      assert.deepEqual(await sightAtRest(page), sight, 'the tap that goes on moves nothing');
      await page.waitForFunction(() => window.deviceCalls.locksHeld === 1);
    });

    await t.test('full screen turns the phone to landscape', async () => {
      await finger.choose('#touch-fullscreen');
      await page.waitForFunction(() => document.fullscreenElement !== null);
      await page.waitForFunction(() => window.deviceCalls.orientation.length > 0);
      assert.deepEqual((await calls()).orientation, ['landscape']);
      assert.equal(await page.isVisible('#touch-fire'), true, 'the controls are in full screen');
      assert.equal(await page.isVisible('#touch-turn'), false, 'the phone was turned');
    });

    await t.test('where the phone refuses to turn, full screen asks to turn it', async () => {
      await page.evaluate(() => document.exitFullscreen());
      await page.waitForFunction(() => document.fullscreenElement === null);
      await page.evaluate(() => {
        screen.orientation.lock = async () => {
          throw new DOMException('no', 'NotSupportedError');
        };
      });
      await finger.choose('#touch-fullscreen');
      await page.waitForFunction(() => document.fullscreenElement !== null);
      await page.waitForFunction(() => document.documentElement.classList.contains('touch-turn'));
      await page.waitForTimeout(100);
      await shot(page, `touch-turn-${orientation}`);
      // Only a phone held upright is asked.
      assert.equal(await page.isVisible('#touch-turn'), orientation === 'portrait');
      await page.evaluate(() => document.exitFullscreen());
      await page.waitForFunction(() => !document.documentElement.classList.contains('touch-turn'));
    });

    await t.test('the end button ends the game only when held, as Esc held does', async () => {
      await finger.tap(await finger.on('#touch-end'), 150);
      await page.waitForTimeout(400);
      assert.equal((await state(page)).screen, 'roundLoop', 'a brush ends nothing');
      await finger.start(await finger.on('#touch-end'), 3);
      await page.waitForFunction(() => /The game has ended/.test(document.getElementById('notice').textContent));
      await finger.end(3);
      assert.equal((await calls()).locksHeld, 0);
      // A recording to open is asked for.
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
        finger.choose('#touch-open-recording')]);
      assert.equal(chooser.isMultiple(), false);
    });
    await context.close();
  });
}

test('the back gesture during a round asks before the page is left', async () => {
  const { page, context, finger } = await openPhone('landscape');
  await finger.tap(await finger.picture(...menuLine(1)));
  await untilState(page, "s.screen == 'roundLoop'");
  await page.waitForFunction(() => history.state?.cazaRound === true);
  const asked = [];
  let answer = false;
  page.on('dialog', (d) => {
    asked.push(d.message());
    (answer ? d.accept() : d.dismiss()).catch(() => {});
  });
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => history.state?.cazaRound === true);
  assert.equal(asked.length, 1);
  assert.match(asked[0], /Leave the page\?/);
  assert.equal((await state(page)).screen, 'roundLoop', 'refused, the round goes on');
  const start = page.url();
  answer = true;
  await page.evaluate(() => history.back());
  await page.waitForURL((url) => url.href !== start);
  assert.equal(asked.length, 2);
  await context.close();
});

test('the d-pad and the left-handed sides are kept across visits', async () => {
  const context = await browser.newContext({ viewport: phones.landscape, isMobile: true,
    hasTouch: true, deviceScaleFactor: 2 });
  await context.addInitScript(watchDeviceCalls);
  let { page, finger } = await openPhone('landscape', context);
  await finger.tap(await finger.picture(160, 40));
  await finger.choose('#touch-scheme');
  await finger.choose('#touch-hand');
  await page.close();

  ({ page, finger } = await openPhone('landscape', context));
  const kept = await page.evaluate(() => window.cazaTouch.settings());
  assert.deepEqual([kept.scheme, kept.hand], ['pad', 'left']);
  await finger.tap(await finger.picture(...menuLine(1)));
  await untilState(page, "s.screen == 'roundLoop'");
  await page.waitForSelector('#touch-pad', { state: 'visible' });
  const [picture, fire, pad] = await page.evaluate(() => ['#canvas', '#touch-fire', '#touch-pad']
    .map((s) => document.querySelector(s).getBoundingClientRect().toJSON()));
  assert.ok(fire.left >= picture.right, 'left-handed: fire on the right');
  assert.ok(pad.right <= picture.left, 'and the d-pad on the left');
  await shot(page, 'touch-pad-left-handed');
  // A finger on the picture aims no more.
  const start = await sightAtRest(page);
  await finger.start(await finger.picture(300, 100));
  await page.waitForTimeout(500);
  assert.deepEqual(await sightAtRest(page), start);
  await finger.end();
  // Near the middle: nothing; right and up of it: the sight goes right and up.
  const middle = { x: pad.left + pad.width / 2, y: pad.top + pad.height / 2 };
  await finger.start({ x: middle.x + pad.width * 0.08, y: middle.y });
  await page.waitForTimeout(500);
  assert.deepEqual(await sightAtRest(page), start, 'the dead zone moves nothing');
  await finger.move({ x: middle.x + pad.width * 0.4, y: middle.y - pad.height * 0.4 });
  await untilState(page, 's.sightCol > a.col && s.sightRow < a.row', start);
  await finger.move({ x: middle.x + pad.width * 0.45, y: middle.y });
  const level = (await sightAtRest(page)).row;
  assert.ok(level < start.row);
  await finger.end();
  const rest = await sightAtRest(page);
  assert.equal(rest.col, 76, 'held right to the edge');
  assert.equal(rest.row, level, 'straight right moves no row');
  await context.close();
});

// CSS pixels in `mm` millimetres.
const millimetres = (mm) => (mm * 96) / 25.4;

for (const orientation of Object.keys(phones)) {
  test(`${orientation}: the sight above the finger, and dragged as on a trackpad, chosen in ` +
    'the settings and kept', async () => {
    const context = await browser.newContext({ viewport: phones[orientation], isMobile: true,
      hasTouch: true, deviceScaleFactor: 2 });
    await context.addInitScript(watchDeviceCalls);
    let { page, finger } = await openPhone(orientation, context);
    await finger.tap(await finger.picture(160, 40));
    await finger.choose('#touch-aiming');
    assert.equal(await page.textContent('#touch-aiming'), 'Aim: sight above the finger');
    await finger.tap(await finger.on('#touch-settings-close'));
    await finger.tap(await finger.picture(...menuLine(1)));
    await untilState(page, "s.screen == 'roundLoop'");
    // The finger 12 mm under the point: the sight comes to the point, not to the finger.
    for (const point of [{ x: 80, y: 40 }, { x: 240, y: 96 }]) {
      const under = await finger.picture(point.x, point.y);
      await finger.start({ x: under.x, y: under.y + millimetres(12) });
      const sight = await sightAtRest(page);
      await finger.end();
      const error = { x: sight.col * 4 + 8 - point.x, y: sight.row + 8 - point.y };
      assert.ok(Math.abs(error.x) <= 8 && Math.abs(error.y) <= 8,
        `aimed at ${JSON.stringify(point)}, the sight's middle off by ${JSON.stringify(error)}`);
    }

    await finger.choose('#touch-aiming');
    assert.equal(await page.textContent('#touch-aiming'), 'Aim: drag as on a trackpad');
    await finger.tap(await finger.on('#touch-settings-close'));
    await page.waitForTimeout(300);
    const { picture, band, controls } = await page.evaluate(() => {
      const box = (e) => e.getBoundingClientRect().toJSON();
      return { picture: box(document.getElementById('canvas')),
        band: box(document.getElementById('touch-trackpad')),
        controls: [...document.querySelectorAll('.touch-panel button')]
          .filter((e) => e.offsetParent).map(box) };
    });
    await shot(page, `touch-trackpad-${orientation}`);
    // In portrait the band under the picture is the trackpad, clear of it and the controls;
    // in landscape the picture is.
    const surface = orientation === 'portrait' ? band : picture;
    if (orientation === 'portrait') {
      assert.ok(band.height >= 100 && band.top >= picture.bottom - 0.5, JSON.stringify(band));
      for (const c of controls) assert.ok(!overlaps(c, band), 'a control on the trackpad');
    }
    // A drag from anywhere moves the sight by the finger's way, 1.5 times across the picture.
    const start = await sightAtRest(page);
    const from = { x: surface.left + surface.width * 0.7, y: surface.top + surface.height * 0.7 };
    const by = { x: -40, y: -20 }; // CSS pixels, up and left of where the sight was left
    await finger.start(from);
    for (let i = 1; i <= 4; i++) {
      await finger.move({ x: from.x + (by.x * i) / 4, y: from.y + (by.y * i) / 4 });
      await page.waitForTimeout(30);
    }
    const moved = await sightAtRest(page);
    await finger.end();
    const gain = (320 / picture.width) * 1.5;
    const way = { x: (moved.col - start.col) * 4 - by.x * gain, y: moved.row - start.row -
      by.y * gain };
    assert.ok(Math.abs(way.x) <= 8 && Math.abs(way.y) <= 8,
      `the sight went from ${JSON.stringify(start)} to ${JSON.stringify(moved)}`);
    await page.close();

    ({ page, finger } = await openPhone(orientation, context));
    assert.equal((await page.evaluate(() => window.cazaTouch.settings())).aim, 'trackpad');
    await context.close();
  });
}

test("a tablet's picture as large as the screen allows with compact controls, beside it; " +
  'larger controls leave it less, and the size is kept', async () => {
  const tablet = { width: 1180, height: 820 };
  const context = await browser.newContext({ viewport: tablet, isMobile: true, hasTouch: true,
    deviceScaleFactor: 2 });
  await context.addInitScript(watchDeviceCalls);
  let { page, finger } = await openPhone('landscape', context);
  await finger.tap(await finger.picture(160, 40));
  const pictureWidths = {};
  // Normal at first; the button goes on to large, then compact.
  for (const size of ['normal', 'large', 'compact']) {
    if (size !== 'normal') {
      await finger.choose('#touch-size');
      await finger.tap(await finger.on('#touch-settings-close'));
    }
    await page.waitForTimeout(200);
    assert.equal(await page.evaluate(() => window.cazaTouch.settings().size), size);
    const { picture, controls, view } = await layout(page);
    pictureWidths[size] = picture.width;
    for (const c of controls) {
      assert.ok(!overlaps(c, picture), `${size}: ${c.id} covers the picture`);
      assert.ok(c.left >= 0 && c.right <= view.width + 0.5, `${size}: ${c.id} off the screen`);
    }
    fingerSized(controls.filter((c) => c.id !== 'touch-notes'));
    await shot(page, `touch-tablet-${size}`);
  }
  assert.ok(pictureWidths.compact > pictureWidths.normal &&
    pictureWidths.normal > pictureWidths.large, JSON.stringify(pictureWidths));
  // The whole height: the picture as large as the screen allows.
  assert.ok(pictureWidths.compact >= 1000, JSON.stringify(pictureWidths));
  await page.close();
  ({ page, finger } = await openPhone('landscape', context));
  assert.equal(await page.evaluate(() => window.cazaTouch.settings().size), 'compact');
  await context.close();
});

test('vibration: a shot shakes the phone only with the vibration on and the sound not muted',
  async () => {
    // Each case: the options' settings, whether the touch settings turn vibration off, and
    // whether a shot shakes the phone.
    for (const [settings, off, shakes] of [['', false, true], ['', true, false],
      ['mute=true', false, false]]) {
      const context = await browser.newContext({ viewport: phones.landscape, isMobile: true,
        hasTouch: true, deviceScaleFactor: 2 });
      await context.addInitScript(watchDeviceCalls);
      await context.addInitScript((text) => localStorage.setItem('caza.settings', text),
        settings);
      const { page, finger } = await openPhone('landscape', context);
      await finger.tap(await finger.picture(160, 40));
      if (off) {
        await finger.choose('#touch-vibrate');
        assert.equal(await page.textContent('#touch-vibrate'), 'Vibration: off');
        await finger.tap(await finger.on('#touch-settings-close'));
      }
      await finger.tap(await finger.picture(...menuLine(1)));
      await untilState(page, "s.screen == 'roundLoop'");
      await finger.tap(await finger.on('#touch-fire'));
      await untilState(page, 's.shotsFired == 1');
      await page.waitForTimeout(200);
      const asked = await page.evaluate(() => window.deviceCalls.vibrations);
      assert.deepEqual(asked, shakes ? [[25]] : [], `settings "${settings}", off: ${off}`);
      await context.close();
    }
  });

test("the keys redefined through the phone's keyboard, and the touch controls follow them",
  async () => {
    const { page, context, finger } = await openPhone('portrait');
    await finger.tap(await finger.picture(...menuLine(2)));
    await untilState(page, "s.screen == 'redefineKeys'");
    await page.waitForSelector('#touch-follows', { state: 'visible' });
    assert.match(await page.textContent('#touch-follows'), /keys you choose here/);
    assert.equal(await page.isVisible('#touch-keyboard'), true);
    await page.waitForTimeout(700); // the screen waits half a second before it asks
    await finger.tap(await finger.picture(160, 100));
    await page.waitForFunction(() => document.activeElement?.id === 'touch-typing');
    await shot(page, 'touch-redefine-portrait');
    const cdp = await context.newCDPSession(page);
    // Named by the game's Spanish keyboard: Ñ right of L, then ";".
    for (const c of 'wsñ;mj') {
      await cdp.send('Input.insertText', { text: c });
      await page.waitForTimeout(250);
    }
    await untilState(page, "s.screen == 'mainMenu'", null, 10000);
    assert.deepEqual((await state(page)).keyAddresses,
      [17, 31, 39, 40, 50, 36].map((scan) => 0xff00 + scan));
    assert.notEqual(await page.evaluate(() => document.activeElement?.id), 'touch-typing',
      "the phone's keyboard closes with the screen");

    await finger.tap(await finger.picture(...menuLine(1)));
    await untilState(page, "s.screen == 'roundLoop'");
    await finger.start(await finger.on('#touch-fire'), 2);
    await untilState(page, 's.shotsFired > 0');
    await finger.end(2);
    await finger.start(await finger.picture(24, 24));
    assert.deepEqual(await sightAtRest(page), { row: 16, col: 4 });
    await finger.end();
    // The pause button presses J now.
    await finger.tap(await finger.on('#touch-pause'));
    await page.waitForSelector('#paused', { state: 'visible' });
    await finger.tap(await finger.picture(160, 60));
    await page.waitForSelector('#paused', { state: 'hidden' });
    await context.close();
  });

// A whole round in real time: a minute and a half of play.
test("a round played by touch, then the record's name typed through the phone's keyboard",
  { timeout: 300_000 }, async () => {
    const { page, context, finger } = await openPhone('landscape');
    await finger.tap(await finger.picture(...menuLine(1)));
    await untilState(page, "s.screen == 'roundLoop'");
    // Fire held the whole round, the sight where it starts: some plates are hit, and the
    // phone shakes with each shot, longer with a hit.
    await finger.start(await finger.on('#touch-fire'), 2);
    await untilState(page, "s.screen == 'judgeRound'", null, 120000);
    await finger.end(2);
    const { platesHit, shotsFired } = await state(page);
    assert.ok(platesHit > 0);
    const shakes = await page.evaluate(() => window.deviceCalls.vibrations.map(String));
    assert.equal(shakes.filter((p) => p === '25,40,70').length, platesHit, 'a shake a hit');
    assert.equal(shakes.filter((p) => p === '25').length, shotsFired - platesHit,
      'a short one for every other shot');
    await page.waitForTimeout(4500); // the verdict stays 4 seconds
    await finger.tap(await finger.picture(160, 100));
    await untilState(page, "s.screen == 'recordEntry'");
    await page.waitForFunction(() => document.documentElement.classList.contains('touch-typing'));
    await finger.tap(await finger.picture(160, 100));
    await page.waitForFunction(() => document.activeElement?.id === 'touch-typing');
    const cdp = await context.newCDPSession(page);
    // As a phone's keyboard edits the field: letters added, a word corrected in place (the
    // selection replaced), a letter taken back. The line input leaves out Ñ and the accents,
    // so the game never had them.
    const edits = [[null, 'P'], [null, 'e'], [null, 'ñ'], [null, 'a'], [[0, 4], 'Pena'],
      [[1, 2], 'é'], [[1, 2], 'e'], [[4, 4], 'x']];
    for (const [selection, text] of edits) {
      if (selection) {
        await page.evaluate(([from, to]) => document.getElementById('touch-typing')
          .setSelectionRange(from, to), selection);
      }
      await cdp.send('Input.insertText', { text });
      await page.waitForTimeout(150);
    }
    await page.waitForTimeout(600);
    await shot(page, 'touch-name-landscape');
    await page.keyboard.press('Backspace');
    await page.waitForTimeout(300);
    assert.equal(await page.inputValue('#touch-typing'), 'Pena');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.documentElement.classList.contains('touch-typing'));
    assert.equal(await controlsShown(page), true, "the phone's Enter is not a key that hides them");
    assert.equal((await state(page)).playerName, 'Pena');
    await finger.tap(await finger.picture(160, 100));
    await untilState(page, "s.screen == 'mainMenu'");
    const s = await state(page);
    assert.equal(s.recordNames[0], 'Pena');
    assert.ok(s.recordScores[0] > 0);
    await context.close();
  });

test('with the CPU slowed four times, a round started by touch keeps its pace and the sight ' +
  'still stops under the finger', async (t) => {
  const { page, context, finger } = await openPhone('landscape');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await finger.tap(await finger.picture(...menuLine(1)));
  await untilState(page, "s.screen == 'roundLoop'");
  await page.waitForTimeout(1000);
  const measure = () => page.evaluate(async () => ({ unit: window.caza.state().unit,
    at: performance.now(), sound: await window.caza.soundStats() }));
  const before = await measure();
  const point = { x: 230, y: 70 };
  await finger.start(await finger.picture(point.x, point.y));
  const sight = await sightAtRest(page);
  await finger.end();
  await page.waitForTimeout(3000);
  const after = await measure();
  const perSecond = (after.unit - before.unit) / ((after.at - before.at) / 1000);
  // The worklet makes the sound itself: what a slow page can spoil is a change that came
  // after its sample was made, or a place set right while a note sounded.
  const spoiled = (s) => s ? s.late + s.forced : 0;
  t.diagnostic(`slowed four times: ${perSecond.toFixed(1)} units a second (582.6 is real ` +
    `time), ${spoiled(after.sound) - spoiled(before.sound)} changes of the sound late or ` +
    'set right while sounding');
  assert.ok(perSecond > 540 && perSecond < 625, `${perSecond} units a second`);
  const error = { x: sight.col * 4 + 8 - point.x, y: sight.row + 8 - point.y };
  assert.ok(Math.abs(error.x) <= 8 && Math.abs(error.y) <= 8, JSON.stringify(error));
  await context.close();
});

test('a game played by touch, saved with the recording button, replays natively', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'caza-touch-'));
  try {
    const { page, context, finger } = await openPhone('portrait');
    await finger.tap(await finger.picture(...menuLine(1)));
    await untilState(page, "s.screen == 'roundLoop'");
    await finger.start(await finger.picture(250, 40));
    await sightAtRest(page);
    await finger.start(await finger.on('#touch-fire'), 2);
    await untilState(page, 's.shotsFired > 1');
    await finger.end(2);
    await finger.end();
    await finger.tap(await finger.on('#touch-pause'));
    await page.waitForSelector('#paused', { state: 'visible' });
    await finger.tap(await finger.picture(100, 100));
    await page.waitForSelector('#paused', { state: 'hidden' });
    await finger.start(await finger.on('#touch-end'), 3);
    await page.waitForFunction(() => /The game has ended/.test(document.getElementById('notice').textContent));
    await finger.end(3);
    const [download] = await Promise.all([page.waitForEvent('download'),
      finger.choose('#touch-save')]);
    const file = join(folder, 'touch.caza');
    await download.saveAs(file);
    const text = readFileSync(file, 'utf8');
    assert.match(text, /^down 0*57$/m, 'the fire key');
    assert.match(text, /^down 0*59$/m, 'the pause key');
    assert.match(text, /^down 0*1$/m, 'Esc');
    const out = mkdtempSync(join(folder, 'out-'));
    const replay = spawnSync(nativeCaza, ['--headless', '--script', file, '--out', out],
      { encoding: 'utf8' });
    assert.equal(replay.status, 0, replay.stderr);
    await context.close();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('no error in the console', () => {
  assert.deepEqual(consoleErrors, []);
});

// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium, driven by real key events: the menu's picture against the
// headless snapshot, a round started and a shot fired, the kept records and keys, the clock
// stopped while the tab is hidden, and never an error in the console.
//
// Every recording of the library replays in the page with each of its checks holding, and
// ends in the state hash the native headless replay ends in.
//
// Usage: node page_test.mjs SITE_FOLDER MENU_PNG MENU_UNIT CAZA RECORDINGS
//   SITE_FOLDER  the built page (build-web/site)
//   MENU_PNG     the headless snapshot of the main menu taken at MENU_UNIT
//   CAZA         the native program, whose --print-hash gives a replay's final state hash
//   RECORDINGS   the folder of recorded games (tests/recordings)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test, after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { serveFolder } from './serve_folder.mjs';

const [siteFolder, menuPng, menuUnit, nativeCaza, recordingsFolder] = process.argv.slice(2);
assert.ok(siteFolder && menuPng && menuUnit && nativeCaza && recordingsFolder,
  'usage: page_test.mjs SITE_FOLDER MENU_PNG MENU_UNIT CAZA RECORDINGS');

// Debian's chromium, as the system has it; as root it runs only without its sandbox.
function chromiumArguments() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

let site;
let browser;
const consoleErrors = [];
const consoleWarnings = [];

before(async () => {
  site = await serveFolder(siteFolder);
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  browser = await chromium.launch({ executablePath, args: chromiumArguments() });
});

after(async () => {
  await browser?.close();
  site?.close();
});

// A fresh page (its own local storage) that reports every console error and uncaught fault.
async function openPage(query = '', context = null) {
  const owner = context || (await browser.newContext());
  const page = await owner.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
    if (m.type() === 'warning') consoleWarnings.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(e.message));
  await page.goto(site.url + query);
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  return page;
}

const state = (page) => page.evaluate(() => window.caza.state());
const untilState = (page, test, arg) => page.waitForFunction(
  ([source, a]) => new Function('s', 'a', 'return ' + source)(window.caza.state(), a),
  [test, arg]);
// A key as a player presses it: held for a moment, so the game's next look sees it.
const tap = (page, key) => page.keyboard.press(key, { delay: 120 });

test('the canvas of the main menu equals the headless snapshot, pixel for pixel', async () => {
  const page = await openPage(`?holdAt=${menuUnit}`);
  await untilState(page, 's.unit == a', Number(menuUnit));
  // The picture of the held moment is on the canvas once the game is waiting there.
  await page.waitForTimeout(300);
  const png = 'data:image/png;base64,' + readFileSync(menuPng).toString('base64');
  const result = await page.evaluate(async (source) => {
    const drawn = window.caza.picture();
    const shown = drawn.data;
    const picture = await createImageBitmap(await (await fetch(source)).blob(),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const scratch = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    scratch.drawImage(picture, 0, 0);
    const wanted = scratch.getImageData(0, 0, picture.width, picture.height).data;
    let differing = 0;
    let first = -1;
    for (let i = 0; i < wanted.length; i++) {
      if (shown[i] !== wanted[i]) { differing++; if (first < 0) first = i >> 2; }
    }
    return { shown: [drawn.width, drawn.height], wanted: [picture.width, picture.height], differing, first };
  }, png);
  assert.deepEqual(result.shown, [320, 200]);
  assert.deepEqual(result.wanted, result.shown);
  assert.equal(result.differing, 0, `first differing pixel: ${result.first}`);
  await page.context().close();
});

test('real key events: 1 starts a round, the fire key shoots, sound follows the first key', async () => {
  const page = await openPage();
  assert.notEqual(await page.textContent('#notice'), '', 'the page asks for a key before sound');
  await tap(page, '1');
  await untilState(page, "s.screen == 'roundLoop'");
  assert.equal(await page.textContent('#notice'), '', 'the notice goes once sound has started');
  assert.ok((await page.evaluate(() => window.caza.soundRate())) > 0);
  await page.waitForFunction(() => window.caza.samplesMade() > 0);
  assert.equal((await state(page)).shotsFired, 0);
  await page.keyboard.down('Space');
  await untilState(page, 's.shotsFired > 0');
  await page.keyboard.up('Space');
  // The game moved on at the pace of real time: a second of the round is about 18 ticks.
  const before = (await state(page)).tickCount;
  await page.waitForTimeout(1000);
  const ticks = (await state(page)).tickCount - before;
  assert.ok(ticks >= 14 && ticks <= 22, `${ticks} ticks in a second`);
  await page.context().close();
});

test('the redefined keys are kept across visits until forgotten', async () => {
  const context = await browser.newContext();
  let page = await openPage('', context);
  const defaults = (await state(page)).keyAddresses;
  await tap(page, '2');
  await untilState(page, "s.screen == 'redefineKeys'");
  await page.waitForTimeout(700); // the screen waits half a second before it asks
  // Meanwhile another tab keeps a record: saving the keys must not undo it.
  await page.evaluate(() => localStorage.setItem('caza.saved', ['caza-save 1',
    'record 1 900 OTRA', 'record 2 0', 'record 3 0', 'record 4 0', 'record 5 0', 'record 6 0',
    'key up 72', 'key down 80', 'key left 75', 'key right 77', 'key fire 57', 'key pause 59',
    ''].join('\n')));
  for (const key of ['KeyW', 'KeyS', 'KeyK', 'KeyL', 'KeyM', 'F2']) {
    await tap(page, key);
    await page.waitForTimeout(150);
  }
  await untilState(page, "s.screen == 'mainMenu'");
  const chosen = (await state(page)).keyAddresses;
  assert.notDeepEqual(chosen, defaults);
  // Kept as the desktop's save file is written.
  const kept = await page.evaluate(() => localStorage.getItem('caza.saved'));
  assert.match(kept, /^caza-save 1$/m);
  assert.match(kept, /^key fire 50$/m);
  assert.match(kept, /^record 1 900 OTRA$/m);
  await page.close();

  page = await openPage('', context);
  assert.deepEqual((await state(page)).keyAddresses, chosen);
  await Promise.all([page.waitForNavigation(), page.click('#forget')]);
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  assert.deepEqual((await state(page)).keyAddresses, defaults);
  await context.close();
});

test('keys chosen just before the tab is left are kept', async () => {
  const context = await browser.newContext();
  let page = await openPage('', context);
  await tap(page, '2');
  await untilState(page, "s.screen == 'redefineKeys'");
  await page.waitForTimeout(700); // the screen waits half a second before it asks
  for (const key of ['KeyW', 'KeyS', 'KeyK', 'KeyL', 'KeyM', 'F2']) {
    await tap(page, key);
    await page.waitForTimeout(150);
  }
  // Left within the two seconds the screen lingers before it hands over.
  assert.equal((await state(page)).screen, 'redefineKeys');
  await page.goto('about:blank');
  page = await openPage('', context);
  assert.match(await page.evaluate(() => localStorage.getItem('caza.saved')), /^key fire 50$/m);
  await context.close();
});

test('the clock stands still while the tab is hidden', async () => {
  const page = await openPage();
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(200);
  const stopped = (await state(page)).unit;
  await page.waitForTimeout(500);
  assert.equal((await state(page)).unit, stopped);
  await setHidden(false);
  await untilState(page, 's.unit > a + 100', stopped);
  await page.context().close();
});

test('damaged records and keys in the local storage are left aside with a warning', async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => localStorage.setItem('caza.saved', 'caza-save 1\nkey up 999\n'));
  const warnings = consoleWarnings.length;
  const page = await openPage('', context);
  assert.ok(consoleWarnings.slice(warnings).some((w) => /damaged/.test(w)), 'a warning names it');
  assert.deepEqual((await state(page)).recordScores.length, 6);
  await context.close();
});

// The final state hash of a recording replayed natively, headless.
function nativeFinalHash(file) {
  const out = mkdtempSync(join(tmpdir(), 'caza-replay-'));
  try {
    const started = performance.now();
    const hash = execFileSync(nativeCaza, ['--headless', '--script', file, '--out', out,
      '--print-hash'], { encoding: 'utf8' }).trim();
    return { hash, milliseconds: performance.now() - started };
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}

test('every recording of the library replays in the page as it does natively', async (t) => {
  const page = await openPage();
  const recordings = readdirSync(recordingsFolder).filter((f) => f.endsWith('.caza')).sort();
  assert.ok(recordings.length > 0);
  for (const name of recordings) {
    await t.test(name, async () => {
      const file = join(recordingsFolder, name);
      const text = readFileSync(file, 'utf8');
      const native = nativeFinalHash(file);
      const started = Date.now();
      const result = await page.evaluate((source) => window.caza.replay(source), text);
      const milliseconds = Date.now() - started;
      assert.equal(result.error, undefined);
      assert.equal(result.diverged, undefined, JSON.stringify(result.diverged));
      assert.equal(result.ended, true);
      assert.equal(result.checksHeld, (text.match(/^check /gm) || []).length);
      assert.equal(result.hash, native.hash);
      t.diagnostic(`${name}: ${result.seconds.toFixed(1)} s of play in ${milliseconds} ms in the ` +
        `page (${(result.seconds * 1000 / milliseconds).toFixed(0)} times real time), ` +
        `${native.milliseconds.toFixed(0)} ms natively`);
    });
  }
  // Once a replay has ended the game starts afresh.
  await untilState(page, "s.screen == 'mainMenu'");
  await page.context().close();
});

test('a hostile recording is refused with the reader\'s message, and the page goes on', async () => {
  const page = await openPage();
  // Each text is built in the page: a head, as many x as asked, a tail.
  const header = '# caza recording 1\n';
  const cases = [
    ['a 50 MB line', header + 'text ', 50e6, '\nend\n', /^line 2: the line is longer than 4096 bytes$/],
    ['a data line naming a device', header + '# data /dev/urandom 0000000000000000\nend\n', 0, '',
      /^line 2: '# data' names DEDO.BIN or teclaint.bin, not '\/dev\/urandom'$/],
    ['a unit past 100 hours', header + 'at 1099511627776\nend\n', 0, '',
      /^line 2: the script runs past 100 hours of game time$/],
  ];
  for (const [name, head, count, tail, message] of cases) {
    const result = await page.evaluate(([h, n, t]) => window.caza.replay(h + 'x'.repeat(n) + t),
      [head, count, tail]);
    assert.match(result.error || '', message, name);
  }
  const text = readFileSync(join(recordingsFolder, 'esc_held.caza'), 'utf8');
  const result = await page.evaluate((source) => window.caza.replay(source), text);
  assert.equal(result.error, undefined);
  assert.equal(result.ended, true);
  await page.context().close();
});

test('a recording opened in the page plays in real time until Esc ends it', async () => {
  const page = await openPage();
  await page.setInputFiles('#recording', join(recordingsFolder, 'instructions.caza'));
  await page.waitForFunction(() => /Esc ends it/.test(document.getElementById('notice').textContent));
  await untilState(page, "s.screen == 'showInstructions'");
  // Real time: about 580 units a second.
  const before = (await state(page)).unit;
  await page.waitForTimeout(1000);
  const units = (await state(page)).unit - before;
  assert.ok(units > 450 && units < 700, `${units} units in a second`);
  await tap(page, 'Escape');
  await page.waitForFunction(() => /replay was stopped/.test(document.getElementById('notice').textContent));
  await untilState(page, "s.screen == 'mainMenu' && s.unit < 2000");
  await page.context().close();
});

test('no error in the console', () => {
  assert.deepEqual(consoleErrors, []);
});

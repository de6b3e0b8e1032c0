// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium, driven by real key events: the menu's picture against the headless
// snapshot, a round started and a shot fired, the sound of a recording played in the page against
// the headless WAV of it, a tap that comes within one pass, the game's pause shown, Esc in full
// screen, playing again after the end, the kept records and keys (full and damaged storage,
// Forget, two tabs saving at once), the clock stopped while the tab is hidden, the recordings'
// limits (a refused one leaves the round going on), the page opened from disk, the site's server,
// the page installable and kept for play offline (from a sub-folder too),
// a first visit asking for each file once, and its new versions, the CRT look against the
// window's pixels, and never an error in the console; a game pad (stubbed before the
// page loads) and the button that saves a recording, which the native program replays. In a browser
// window under an X server (Xvfb), with xdotool's real key taps: the first key, a key held while
// the page stalls, and Esc leaving the browser's full screen.
//
// Every recording of the library replays in the page with each of its checks holding, and
// ends in the state hash the native headless replay ends in.
//
// Usage: node page_test.mjs SITE_FOLDER CAZA RECORDINGS LAY_OUT_WITH_LOOK
//   SITE_FOLDER  the built page (build/web/site)
//   CAZA         the native program: the headless snapshots the canvas is held against,
//                and a replay's final state hash (--print-hash)
//   RECORDINGS   the folder of recorded games (tests/recordings)
//   LAY_OUT_WITH_LOOK  the window's enlargement and look over a picture (tests/web)
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { get } from 'node:http';
import { createServer } from 'node:net';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync,
  writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { test } from './bounded_test.mjs';
import { chromium } from 'playwright-core';
import { serveFolder } from './serve_folder.mjs';
import { browserPath, chromiumArguments } from './chromium.mjs';
import { startXServer } from './x_server.mjs';

const [siteFolder, nativeCaza, recordingsFolder, windowLook] = process.argv.slice(2);
assert.ok(siteFolder && nativeCaza && recordingsFolder && windowLook,
  'usage: page_test.mjs SITE_FOLDER CAZA RECORDINGS LAY_OUT_WITH_LOOK');
// The unit the page is held at on the main menu: sixty system ticks in.
const menuTicks = 60;
const menuUnit = menuTicks * 32;

let site;
let browser;
const consoleErrors = [];
const scratch = mkdtempSync(join(tmpdir(), 'caza-page-test-'));

before(async () => {
  site = await serveFolder(siteFolder);
  browser = await chromium.launch({ executablePath: browserPath(), args: chromiumArguments() });
});

after(async () => {
  await browser?.close();
  site?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A fresh page (its own local storage) that reports every console error and uncaught fault.
async function openPage(query = '', context = null, url = site.url) {
  const owner = context || (await browser.newContext());
  const page = await owner.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(e.message));
  await page.goto(url + query);
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  return page;
}

const state = (page) => page.evaluate(() => window.caza.state());
// Waits until the game's state passes `test` (there is none between two games).
const untilState = (page, test, arg) => page.waitForFunction(([source, a]) => {
  const s = window.caza.state();
  return s !== null && new Function('s', 'a', 'return ' + source)(s, a);
}, [test, arg]);
// A key as a player presses it: held for a moment, so the game's next look sees it.
const tap = (page, key) => page.keyboard.press(key, { delay: 120 });
const notice = (page) => page.textContent('#notice');
const untilNotice = (page, pattern) => page.waitForFunction(
  (source) => new RegExp(source).test(document.getElementById('notice').textContent), pattern.source);
const samePicture = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
// The picture's top band: a notice lies there, in the game's white on black.
const topBand = (page) => page.evaluate(() => {
  const p = window.caza.picture();
  return Array.from(p.data.subarray(0, p.width * 8 * 4));
});
// Screenshots of the page's notices, to look at, where CAZA_PAGE_SHOTS names a folder.
const shot = (page, name) => process.env.CAZA_PAGE_SHOTS &&
  page.screenshot({ path: join(process.env.CAZA_PAGE_SHOTS, name + '.png') });

// The canvas against a headless snapshot (PNG), pixel for pixel, in the page.
const differingPixels = (page, pngFile) => page.evaluate(async (source) => {
  const drawn = window.caza.picture();
  const picture = await createImageBitmap(await (await fetch(source)).blob(),
    { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  const scratch = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
  scratch.drawImage(picture, 0, 0);
  const wanted = scratch.getImageData(0, 0, picture.width, picture.height).data;
  let differing = 0;
  let first = -1;
  for (let i = 0; i < wanted.length; i++) {
    if (drawn.data[i] !== wanted[i]) { differing++; if (first < 0) first = i >> 2; }
  }
  return { shown: [drawn.width, drawn.height], wanted: [picture.width, picture.height], differing, first };
}, 'data:image/png;base64,' + readFileSync(pngFile).toString('base64'));

// The headless snapshot of a recording played up to `unit` (what lies after cut off).
function snapshotOfRecordingAt(recording, unit) {
  const lines = readFileSync(join(recordingsFolder, recording), 'utf8').split('\n');
  const upTo = lines.findIndex((l) => /^at \d+$/.test(l) && Number(l.slice(3)) > unit);
  const folder = join(scratch, 'snapshot-' + unit);
  mkdirSync(folder);
  writeFileSync(join(folder, 'cut.caza'), [...lines.slice(0, upTo).filter((l) => !l.startsWith('#')),
    `at ${unit}`, 'snap picture', ''].join('\n'));
  execFileSync(nativeCaza, ['--headless', '--script', join(folder, 'cut.caza'), '--out', folder]);
  return join(folder, 'picture.png');
}

// The headless snapshot of the main menu at menuUnit.
function menuSnapshot() {
  const folder = join(scratch, 'menu');
  mkdirSync(folder);
  writeFileSync(join(folder, 'menu.caza'), `wait ${menuTicks}\nsnap menu\n`);
  execFileSync(nativeCaza, ['--headless', '--script', join(folder, 'menu.caza'), '--out', folder]);
  return join(folder, 'menu.png');
}

test('the canvas equals the headless snapshot, pixel for pixel, however its rows came', async (t) => {
  const cases = [
    // The main menu's first picture, sent whole.
    { name: 'the main menu', unit: menuUnit, png: menuSnapshot },
    // A round replayed in real time: the sight moved, shots fired, the game's pause held
    // and ended (the replay's clock going on through it), every picture after the first sent
    // as the band of rows that changed.
    { name: 'a round replayed in real time, through a pause', unit: 9300,
      recording: 'pause_resume.caza', png: () => snapshotOfRecordingAt('pause_resume.caza', 9300) },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await openPage(`?holdAt=${c.unit}`);
      if (c.recording) await page.setInputFiles('#recording', join(recordingsFolder, c.recording));
      await untilState(page, 's.unit == a', c.unit);
      // The picture of the held moment is on the canvas once the game is waiting there.
      await page.waitForTimeout(300);
      const result = await differingPixels(page, c.png());
      assert.deepEqual(result.shown, [320, 200]);
      assert.deepEqual(result.wanted, result.shown);
      assert.equal(result.differing, 0, `first differing pixel: ${result.first}`);
      await page.context().close();
    });
  }
});

// The CRT look (crt_look.js) is the window's own: the page's layer holds, pixel for pixel,
// what the window's enlargement and look (lay_out_with_look) make of the page's picture at
// the layer's size, for each scaling's layout (fill's at a size of blended rows and columns
// too), and the game's own picture stays what the plain page shows.
test('the CRT look shows the window\'s pixels for the page\'s picture, and leaves the game its pixels', async () => {
  const plain = await openPage(`?holdAt=${menuUnit}`);
  await untilState(plain, 's.unit == a', menuUnit);
  await plain.waitForTimeout(300);
  const plainPicture = await plain.evaluate(() => Array.from(window.caza.picture().data));
  await plain.context().close();
  const cases = [
    { scaling: 'sharp', viewport: { width: 1280, height: 720 } },
    { scaling: 'exact', viewport: { width: 1100, height: 900 } },
    { scaling: 'fill', viewport: { width: 1001, height: 857 } },
  ];
  for (const { scaling, viewport } of cases) {
    const context = await browser.newContext({ viewport });
    await context.addInitScript((text) => localStorage.setItem('caza.settings', text),
      `scaling=${scaling}\nlook=crt\n`);
    const page = await openPage(`?holdAt=${menuUnit}`, context);
    await untilState(page, 's.unit == a', menuUnit);
    await page.waitForTimeout(300);
    await shot(page, `crt-look-${scaling}`);
    const shown = await page.evaluate(() => {
      const layer = window.caza.look.layer;
      const copy = new OffscreenCanvas(layer.width, layer.height).getContext('2d');
      copy.drawImage(layer, 0, 0);
      // Millions of bytes cross faster as base64 than as an array.
      const bytes = copy.getImageData(0, 0, layer.width, layer.height).data;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      }
      return { mode: window.caza.look.mode(), size: [layer.width, layer.height], layer: btoa(text),
        picture: Array.from(window.caza.picture().data) };
    });
    const layer = Buffer.from(shown.layer, 'base64');
    assert.equal(shown.mode, 'crt', scaling);
    assert.ok(samePicture(shown.picture, plainPicture), `${scaling}: the game's picture changed`);
    const [w, h] = shown.size;
    assert.ok(h >= 400, `${scaling}: a layer of ${shown.size}`);
    const wanted = execFileSync(windowLook, [scaling, 'crt', '320', '200', String(w), String(h)],
      { input: Buffer.from(shown.picture), maxBuffer: w * h * 4 + 1 });
    assert.equal(wanted.length, layer.length);
    let differing = 0;
    let first = null;
    for (let i = 0; i < wanted.length; i++) {
      if (wanted[i] === layer[i]) continue;
      differing++;
      first ??= `(${(i >> 2) % w}, ${Math.floor((i >> 2) / w)}) channel ${i % 4}: ` +
        `${layer[i]}, the window's ${wanted[i]}`;
    }
    assert.equal(differing, 0, `${scaling} at ${w}x${h}: first differing ${first}`);
    await context.close();
  }
});

test('real key events: 1 starts a round, the fire key shoots, sound follows the first key', async () => {
  const page = await openPage();
  assert.notEqual(await page.textContent('#notice'), '', 'the page asks for a key before sound');
  await tap(page, '1');
  await untilState(page, "s.screen == 'roundLoop'");
  assert.equal(await page.textContent('#notice'), '', 'the notice goes once sound has started');
  assert.ok((await page.evaluate(() => window.caza.soundRate())) > 0);
  await page.waitForFunction(() => window.caza.speakerChanges() > 0);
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

// The WAV the native program writes of a script, as its 16-bit samples.
function nativeWav(script) {
  const out = mkdtempSync(join(tmpdir(), 'caza-wav-'));
  try {
    execFileSync(nativeCaza, ['--headless', '--script', script, '--out', out, '--wav',
      join(out, 'sound.wav')]);
    const wav = readFileSync(join(out, 'sound.wav'));
    const data = wav.indexOf('data') + 8;
    assert.equal(wav.readUInt32LE(24), 48000);
    return new Int16Array(wav.buffer.slice(wav.byteOffset + data, wav.byteOffset + wav.length));
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}

// Renders `changes` (as the page posted them: { start, unit, divisor }) through the page's
// own audio worklet, offline at 48 kHz, as 16-bit samples; each change is due at its unit's
// time, counted from the first.
const renderOffline = (page, changes, frames) => page.evaluate(async ([list, length]) => {
  const unitSeconds = 2048 / 1193182;
  const context = new OfflineAudioContext(1, length, 48000);
  await context.audioWorklet.addModule('speaker.js');
  const node = new AudioWorkletNode(context, 'speaker', { numberOfInputs: 0,
    outputChannelCount: [1], processorOptions: { changes: list.map((c) => ({ ...c,
      lead: (c.unit - list[0].unit) * unitSeconds })) } });
  node.connect(context.destination);
  const floats = (await context.startRendering()).getChannelData(0);
  return Array.from(floats, (v) => Math.round(v * 32768));
}, [changes, frames]);

test("the page's sound is the headless WAV of the same run, sample for sample", async () => {
  const recording = join(recordingsFolder, 'esc_held.caza');
  const wav = nativeWav(recording);
  const page = await openPage();
  await tap(page, 'Shift'); // the sound on, the menu untouched
  await page.waitForFunction(() => window.caza.soundRate() > 0);
  await page.evaluate(() => window.caza.keepSpeaker());
  // Played in real time: the page's own backend posts the speaker's changes as it goes.
  await page.setInputFiles('#recording', recording);
  await untilNotice(page, /The replay has ended/);
  const kept = await page.evaluate(() => window.caza.keptSpeaker());
  // From the replay's first change to the fresh game's that follows it.
  const first = kept.findIndex((c) => c.start);
  const next = kept.findIndex((c, i) => i > first && c.start);
  const changes = kept.slice(first, next < 0 ? kept.length : next);
  assert.equal(changes[0].unit, 0, 'the replay is heard from its start');
  const rendered = await renderOffline(page, changes, wav.length + 4800);
  // The worklet plays a change a little after its unit is due: the same samples, later.
  const firstSound = (samples) => samples.findIndex((v) => v !== 0);
  const delay = firstSound(rendered) - firstSound(wav);
  assert.ok(delay > 0 && delay < 4800, `the sound starts ${delay} samples late`);
  const heard = rendered.slice(delay, delay + wav.length);

  const differing = heard.findIndex((v, i) => v !== wav[i]);
  assert.equal(differing, -1, `first differing sample: ${differing}`);
  await page.context().close();
});

// Redefines the keys (from the main menu), with `keys` in the order the screen asks for them.
// A key's press and its release both reach the page before the game runs again (as when the
// page stalls): the game still sees the key down for a step.
const tapWithinOnePass = (page, code, key) => page.evaluate(([c, k]) => {
  window.dispatchEvent(new KeyboardEvent('keydown', { code: c, key: k }));
  window.dispatchEvent(new KeyboardEvent('keyup', { code: c, key: k }));
}, [code, key]);

test('a tap whose release comes before the game has run still reaches it', async () => {
  const page = await openPage();
  await tapWithinOnePass(page, 'Digit1', '1');
  await untilState(page, "s.screen == 'roundLoop'");
  await page.context().close();
});

// The timers the page has set since the last count (the first call starts counting).
const countTimers = (page) => page.evaluate(() => {
  if (window.timersSet === undefined) {
    const set = window.setTimeout;
    window.setTimeout = (...args) => { window.timersSet++; return set(...args); };
  }
  const count = window.timersSet || 0;
  window.timersSet = 0;
  return count;
});

test("the game's pause is shown on the page until a key ends it, and nothing wakes it meanwhile", async () => {
  const page = await openPage();
  await tap(page, '1');
  await untilState(page, "s.screen == 'roundLoop'");
  assert.equal(await page.isVisible('#paused'), false);
  await tap(page, 'F1');
  await page.waitForSelector('#paused', { state: 'visible' });
  await shot(page, 'paused');
  const stopped = (await state(page)).clockSeconds;
  await page.waitForTimeout(300); // the pause key's release
  await countTimers(page);
  await page.waitForTimeout(900);
  assert.equal((await state(page)).clockSeconds, stopped, "the round's clock stands still");
  assert.equal(await countTimers(page), 0, 'nothing wakes the page while the pause holds');
  await tap(page, 'KeyQ');
  await page.waitForSelector('#paused', { state: 'hidden' });
  await untilState(page, 's.clockSeconds != a', stopped);
  await page.context().close();
});

test('F10 opens the options over the round: the game stands still, none of their keys reaches it, and they last', async () => {
  const page = await openPage();
  await tap(page, '1');
  await untilState(page, "s.screen == 'roundLoop'");
  await tap(page, 'F10');
  // The panel's frame, in the game's light cyan, on the picture (row 34 of 200).
  await page.waitForFunction(() => {
    const p = window.caza.picture();
    const at = (34 * p.width + 160) * 4;
    return p.data[at] === 0x55 && p.data[at + 1] === 0xff && p.data[at + 2] === 0xff;
  });
  await shot(page, 'options');
  const stood = (await state(page)).unit;
  // Fire held, then Down to the mute and Enter, then Esc, which closes them.
  await page.keyboard.down('Space');
  await tap(page, 'ArrowDown');
  await tap(page, 'Enter');
  await page.waitForTimeout(500);
  assert.equal((await state(page)).unit, stood, 'the clock stands still');
  await tap(page, 'Escape');
  await page.waitForTimeout(300);
  await page.keyboard.up('Space');
  await untilState(page, 's.unit > a', stood);
  const after = await state(page);
  assert.equal(after.screen, 'roundLoop', "Esc never reached the game");
  assert.equal(after.shotsFired, 0, 'nor the fire key');
  const kept = await page.evaluate(() => localStorage.getItem('caza.settings'));
  assert.match(kept, /\nmute=true\n/);
  // The next visit starts from them: the options show the sound muted.
  const again = await page.context().newPage();
  await again.goto(site.url);
  await again.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  await again.click('#options');
  await again.waitForTimeout(300);
  await again.click('#options');
  assert.match(await again.evaluate(() => localStorage.getItem('caza.settings')), /\nmute=true\n/);
  await page.context().close();
});

test('in full screen Esc only leaves it; outside, Esc is the game\'s', async () => {
  const page = await openPage();
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.keyboard.down('Escape');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await page.waitForTimeout(300);
  await page.keyboard.up('Escape');
  assert.equal((await state(page)).screen, 'mainMenu', 'the game did not see it');
  // Esc in the main menu ends the game.
  await tap(page, 'Escape');
  await untilNotice(page, /The game has ended/);
  await page.context().close();
});

// Ends the game from the main menu (5) and waits for the page to say so.
async function endGame(page) {
  await tap(page, '5');
  await untilNotice(page, /The game has ended/);
  await shot(page, 'ended');
}

test('after the game has ended, a key, a tap or the button plays again', async (t) => {
  const ways = {
    'a key': (page) => tap(page, 'KeyX'),
    'a tap on the picture': (page) => page.click('#canvas'),
    'the button': (page) => page.click('#play-again'),
  };
  const page = await openPage();
  for (const [name, playAgain] of Object.entries(ways)) {
    await t.test(name, async () => {
      await endGame(page);
      assert.equal(await page.isVisible('#play-again'), true);
      // What the browser keeps is read again: here a damaged text, which the page reports.
      await page.evaluate((text) => localStorage.setItem('caza.saved', text), damaged);
      await playAgain(page);
      await untilState(page, "s.screen == 'mainMenu'");
      assert.match(await storageNotice(page), /damaged/);
      assert.equal(await page.isVisible('#play-again'), false);
      assert.equal(await notice(page), '');
    });
  }
  await t.test('a recording opened then', async () => {
    await endGame(page);
    await page.setInputFiles('#recording', join(recordingsFolder, 'instructions.caza'));
    await untilNotice(page, /Esc ends it/);
    await untilState(page, "s.screen == 'showInstructions'");
  });
  await page.context().close();
});

async function redefineKeys(page, keys = ['KeyW', 'KeyS', 'KeyK', 'KeyL', 'KeyM', 'F2']) {
  await tap(page, '2');
  await untilState(page, "s.screen == 'redefineKeys'");
  await page.waitForTimeout(700); // the screen waits half a second before it asks
  for (const key of keys) {
    await tap(page, key);
    await page.waitForTimeout(150);
  }
  await untilState(page, "s.screen == 'mainMenu'");
}

test('the redefined keys are kept across visits until forgotten', async () => {
  const context = await browser.newContext();
  let page = await openPage('', context);
  const defaults = (await state(page)).keyAddresses;
  // Meanwhile another tab keeps a record: saving the keys must not undo it.
  await page.evaluate(() => localStorage.setItem('caza.saved', ['caza-save 1',
    'record 1 900 OTRA', 'record 2 0', 'record 3 0', 'record 4 0', 'record 5 0', 'record 6 0',
    'key up 72', 'key down 80', 'key left 75', 'key right 77', 'key fire 57', 'key pause 59',
    ''].join('\n')));
  await redefineKeys(page);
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
  // Forget asks first: answered no, everything stays.
  page.once('dialog', (d) => d.dismiss());
  await page.click('#forget');
  assert.deepEqual((await state(page)).keyAddresses, chosen);
  assert.ok(await page.evaluate(() => localStorage.getItem('caza.saved')));
  page.once('dialog', (d) => d.accept());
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

test('the clock stands still while the tab is hidden, and nothing wakes the page', async () => {
  const page = await openPage();
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(200);
  const stopped = (await state(page)).unit;
  await countTimers(page);
  await page.waitForTimeout(500);
  assert.equal((await state(page)).unit, stopped);
  assert.equal(await countTimers(page), 0, 'nothing wakes the page while it is hidden');
  await setHidden(false);
  await untilState(page, 's.unit > a + 100', stopped);
  await page.context().close();
});

// Fills the local storage of every page of `context` as it opens, until it takes no more.
const fillStorage = (context) => context.addInitScript(() => {
  let n = 0;
  for (let size = 1 << 20; size >= 1; size >>= 1) {
    const block = 'x'.repeat(size);
    try {
      for (;;) localStorage.setItem('filler' + n++, block);
    } catch (error) { /* full at this size: smaller ones next */ }
  }
});

const storageNotice = (page) => page.textContent('#storage-notice');
const damaged = 'caza-save 1\nkey up 999\n';

test('damaged records and keys are set aside, said so, and kept until forgotten', async () => {
  const context = await browser.newContext();
  await context.addInitScript((text) => {
    if (!sessionStorage.getItem('visited')) localStorage.setItem('caza.saved', text);
    sessionStorage.setItem('visited', 'yes');
  }, damaged);
  const page = await openPage('', context);
  assert.match(await storageNotice(page), /^Damaged records and keys \(line 2 'key up 999': .*\) set aside as caza.saved.damaged;/);
  await shot(page, 'damaged');
  assert.deepEqual((await state(page)).recordScores.length, 6);
  const kept = () => page.evaluate(() => [localStorage.getItem('caza.saved'),
    localStorage.getItem('caza.saved.damaged')]);
  assert.deepEqual(await kept(), [null, damaged]);
  // Played on and visited again, the damaged text stays where it is.
  await tap(page, '4');
  await untilState(page, "s.screen == 'showRecordTable'");
  await page.reload();
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  assert.equal(await storageNotice(page), '');
  assert.equal((await kept())[1], damaged);
  page.once('dialog', (d) => d.accept());
  await Promise.all([page.waitForNavigation(), page.click('#forget')]);
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  assert.deepEqual(await kept(), [null, null]);
  await context.close();
});

test('with the local storage full, the page says the keys are not kept', async () => {
  const context = await browser.newContext();
  await fillStorage(context);
  const page = await openPage('', context);
  assert.equal(await storageNotice(page), '');
  const menuTop = await topBand(page);
  await redefineKeys(page);
  assert.match(await storageNotice(page), /storage is full or closed to the page: .* not kept/);
  await shot(page, 'storage-full');
  // On the picture too, along the top of the menu, for its two seconds.
  const topIs = (same) => page.waitForFunction(([wanted, equal]) => {
    const p = window.caza.picture().data;
    return wanted.every((v, i) => v === p[i]) === equal;
  }, [menuTop, same]);
  await topIs(false);
  await page.waitForTimeout(500); // not a frame of the screen before: the notice stays
  assert.ok(!samePicture(await topBand(page), menuTop), 'a notice along the top');
  await topIs(true);
  await context.close();
});

test('a damaged text that finds no room to be set aside is never written over', async () => {
  const context = await browser.newContext();
  await context.addInitScript((text) => localStorage.setItem('caza.saved', text), damaged);
  await fillStorage(context);
  const page = await openPage('', context);
  assert.match(await storageNotice(page), /no room to set them aside: nothing is kept until they are forgotten/);
  await redefineKeys(page);
  assert.equal(await page.evaluate(() => localStorage.getItem('caza.saved')), damaged);
  await context.close();
});

test('a kept text made unreadable meanwhile (a newer page\'s) is set aside as a save comes, not written over', async () => {
  const context = await browser.newContext();
  const page = await openPage('', context);
  const newer = 'caza-save 2\nwhat a newer page keeps\n';
  await page.evaluate((text) => localStorage.setItem('caza.saved', text), newer);
  await redefineKeys(page);
  assert.match(await storageNotice(page),
    /^Damaged records and keys \(.*\) set aside as caza.saved.damaged; the game has its own\.$/);
  const kept = await page.evaluate(() => [localStorage.getItem('caza.saved'),
    localStorage.getItem('caza.saved.damaged')]);
  assert.match(kept[0], /^key fire 50$/m);
  assert.equal(kept[1], newer);
  await context.close();
});

// In `page`, holds the lock on caza.saved that the page's tabs share, as a save takes it,
// until keptAndReleased(text) keeps `text` and lets it go.
const holdSavedLock = (page) => page.evaluate(() => new Promise((held) => {
  const saved = window.Module.cazaPage;
  saved.lockSaved(() => {
    window.keptAndReleased = (text) => {
      saved.storeSaved(text);
      saved.unlockSaved();
    };
    held();
  });
}));

test('two tabs keeping records and keys at once lose none of them', async (t) => {
  const context = await browser.newContext();
  const first = await openPage('', context);
  const second = await openPage('', context);
  await t.test('a save waits while another tab changes the kept text, and keeps what it wrote',
    async () => {
      await holdSavedLock(second);
      const choosing = redefineKeys(first);
      await second.waitForFunction(async () =>
        (await navigator.locks.query()).pending.some((lock) => lock.name === 'caza.saved'));
      assert.equal(await first.evaluate(() => localStorage.getItem('caza.saved')), null);
      await second.evaluate((text) => window.keptAndReleased(text), ['caza-save 1',
        'record 1 900 OTRA', 'record 2 0', 'record 3 0', 'record 4 0', 'record 5 0', 'record 6 0',
        'key up 72', 'key down 80', 'key left 75', 'key right 77', 'key fire 57', 'key pause 59',
        ''].join('\n'));
      await choosing;
      const kept = await first.evaluate(() => localStorage.getItem('caza.saved'));
      assert.match(kept, /^key fire 50$/m);
      assert.match(kept, /^record 1 900 OTRA$/m);
      assert.equal(await storageNotice(first), '');
    });
  await t.test('records entered in both at once, as the program saves them', async () => {
    // Each entry as the program makes it: the lock, the kept text read, written, the lock let go.
    const enter = (page, tab) => page.evaluate(async ([who, count]) => {
      const saved = window.Module.cazaPage;
      for (let i = 0; i < count; i++) {
        await new Promise((locked) => saved.lockSaved(locked));
        saved.storeSaved(saved.loadSaved() + `entered ${who} ${i}\n`);
        saved.unlockSaved();
      }
    }, [tab, 1000]);
    await first.evaluate(() => localStorage.removeItem('caza.saved'));
    await Promise.all([enter(first, 'first'), enter(second, 'second')]);
    const entered = await first.evaluate(() =>
      localStorage.getItem('caza.saved').match(/^entered /gm).length);
    assert.equal(entered, 2000);
  });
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

test('a recording too large is refused unread, and one with a byte-order mark plays', async () => {
  const page = await openPage();
  const large = Buffer.alloc(17 * 1024 * 1024, '# a comment line of a long recording\n');
  await page.setInputFiles('#recording', { name: 'large.caza', mimeType: 'text/plain', buffer: large });
  await untilNotice(page, /large.caza is 17.0 MB, and a recording is at most 16.0 MB/);
  await shot(page, 'recording-too-large');
  // The game goes on as it was.
  await tap(page, '4');
  await untilState(page, "s.screen == 'showRecordTable'");
  const text = readFileSync(join(recordingsFolder, 'instructions.caza'));
  await page.setInputFiles('#recording', { name: 'windows.caza', mimeType: 'text/plain',
    buffer: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), text]) });
  await untilNotice(page, /Esc ends it/);
  await untilState(page, "s.screen == 'showInstructions'");
  await page.context().close();
});

test('a recording refused is read through before the round in progress ends, and that round goes on', async () => {
  const page = await openPage();
  await tap(page, '1');
  await untilState(page, "s.screen == 'roundLoop'");
  const text = readFileSync(join(recordingsFolder, 'instructions.caza'), 'utf8');
  const header = text.slice(0, text.search(/^[^#]/m));
  const cases = [
    ['binary', Buffer.from(Array.from({ length: 64 * 1024 }, (_, i) => (i * 131 + 7) & 255)),
      /^The recording cannot be replayed: /],
    ['a NUL', Buffer.from(header + 'at 10\n\0\nend\n'), /: line 7: /],
    ['past 100 hours', Buffer.from(header + 'at 1099511627776\nend\n'),
      /past 100 hours of game time/],
  ];
  for (const [name, buffer, message] of cases) {
    const before = await state(page);
    await page.evaluate(() => { document.getElementById('notice').textContent = ''; });
    await page.setInputFiles('#recording', { name: 'refused.caza', mimeType: 'text/plain', buffer });
    await untilNotice(page, /cannot be replayed/);
    assert.match(await notice(page), message, name);
    const after = await state(page);
    assert.equal(after.screen, 'roundLoop', name);
    assert.ok(after.tickCount >= before.tickCount && after.unit > before.unit, name);
  }
  await page.context().close();
});

test('a long recording is read and checked while the page goes on', async (t) => {
  const page = await openPage();
  // A recording of 15 MB: a short one with a long comment after its first line.
  const text = readFileSync(join(recordingsFolder, 'instructions.caza'), 'utf8');
  const header = text.slice(0, text.indexOf('\n', text.search(/^[^#]/m)) + 1);
  const padding = '# ' + 'x'.repeat(77) + '\n';
  const long = header + padding.repeat(Math.floor((15 * 1024 * 1024) / padding.length)) +
    text.slice(header.length);
  // The longest time the page's thread was held while the file was read and checked (the
  // file's transfer into the page by the test's driver comes before, and is not counted).
  await page.evaluate(() => {
    const shown = document.getElementById('notice');
    window.longestHold = 0;
    new MutationObserver((changes, observer) => {
      if (!/Reading the recording/.test(shown.textContent)) return;
      observer.disconnect();
      window.readingSince = performance.now();
      let last = window.readingSince;
      window.beat = setInterval(() => {
        const now = performance.now();
        window.longestHold = Math.max(window.longestHold, now - last);
        last = now;
      }, 5);
    }).observe(shown, { childList: true, characterData: true, subtree: true });
  });
  await page.setInputFiles('#recording', { name: 'long.caza', mimeType: 'text/plain',
    buffer: Buffer.from(long) });
  await untilNotice(page, /Esc ends it/);
  const [took, hold] = await page.evaluate(() => {
    clearInterval(window.beat);
    return [performance.now() - window.readingSince, window.longestHold];
  });
  t.diagnostic(`a 15 MB recording read and checked in ${took.toFixed(0)} ms; the page's ` +
    `thread held at most ${hold.toFixed(0)} ms at a time`);
  await untilState(page, "s.screen == 'showInstructions'");
  await page.context().close();
});

// ---- game pads ----------------------------------------------------------------------------
// A pad with the browser's standard layout, stubbed before the page loads: the test moves
// its buttons and stick, plugs it in and out, and counts how often the page asks for pads.
const padButton = { south: 0, east: 1, back: 8, start: 9, down: 13, right: 15, guide: 16 };
const stubPad = (context) => context.addInitScript(() => {
  const pad = { index: 0, id: 'test pad', connected: false, mapping: 'standard', timestamp: 0,
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    axes: [0, 0, 0, 0] };
  window.testPad = { pad, reads: 0 };
  Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => {
    window.testPad.reads++;
    return [pad.connected ? pad : null];
  } });
});
const plugPad = (page, plugged) => page.evaluate((p) => {
  window.testPad.pad.connected = p;
  const e = new Event(p ? 'gamepadconnected' : 'gamepaddisconnected');
  Object.defineProperty(e, 'gamepad', { value: window.testPad.pad });
  window.dispatchEvent(e);
}, plugged);
const padPress = (page, button, pressed) => page.evaluate(([b, p]) => {
  Object.assign(window.testPad.pad.buttons[b], { pressed: p, value: p ? 1 : 0 });
}, [button, pressed]);
const padTap = async (page, button) => {
  await padPress(page, button, true);
  await page.waitForTimeout(120);
  await padPress(page, button, false);
};
const padStick = (page, x, y) => page.evaluate(([ax, ay]) => {
  window.testPad.pad.axes[0] = ax;
  window.testPad.pad.axes[1] = ay;
}, [x, y]);
const padReads = (page) => page.evaluate(() => window.testPad.reads);

test('a game pad plays as on the desktop, plays again after the end, and is read only while one is connected', async () => {
  const context = await browser.newContext();
  await stubPad(context);
  const page = await openPage('', context);
  await page.waitForTimeout(300);
  assert.equal(await padReads(page), 0, 'no pad, no reading');
  await plugPad(page, true);
  // The menu's first line on A.
  await padTap(page, padButton.south);
  await untilState(page, "s.screen == 'roundLoop'");
  // The d-pad and the stick move the sight; A fires.
  const start = await state(page);
  await padPress(page, padButton.right, true);
  await untilState(page, 's.sightCol > a', start.sightCol);
  await padPress(page, padButton.right, false);
  await padStick(page, 0, 1);
  await untilState(page, 's.sightRow > a', start.sightRow);
  await padStick(page, -1, 0);
  const right = (await state(page)).sightCol;
  await untilState(page, 's.sightCol < a', right);
  await padStick(page, 0, 0);
  await padPress(page, padButton.south, true);
  await untilState(page, 's.shotsFired > 0');
  await padPress(page, padButton.south, false);
  // Start pauses, A goes on. The pause waits for every key to be let go, then for a key: an
  // A pressed in the same reading of the pads as Start's release counts as held from before,
  // as on the keyboard, so A comes a moment after, and is held until the pause has gone.
  await padTap(page, padButton.start);
  await page.waitForSelector('#paused', { state: 'visible' });
  await page.waitForTimeout(200);
  await padPress(page, padButton.south, true);
  await page.waitForSelector('#paused', { state: 'hidden' });
  await padPress(page, padButton.south, false);
  // Back held ends the game, as Esc held does; a button then plays again, and held on into
  // the new game it does nothing there until let go.
  await padPress(page, padButton.back, true);
  await untilNotice(page, /The game has ended/);
  await padPress(page, padButton.back, false);
  await page.waitForTimeout(100);
  await padPress(page, padButton.south, true);
  await untilState(page, "s.screen == 'mainMenu'");
  await page.waitForTimeout(500);
  assert.equal((await state(page)).screen, 'mainMenu');
  await padPress(page, padButton.south, false);
  await page.waitForTimeout(100);
  await padTap(page, padButton.south);
  await untilState(page, "s.screen == 'roundLoop'");
  // Unplugged, the page stops asking.
  await plugPad(page, false);
  await page.waitForTimeout(100);
  const reads = await padReads(page);
  assert.ok(reads > 0);
  await page.waitForTimeout(400);
  assert.equal(await padReads(page), reads, 'no pad, no reading');
  await context.close();
});

// The pad's Guide opens the options as in the window, and the pad moves in them: the d-pad
// to a row, A to switch it, B to close; none of it reaches the game, whose clock stands
// still meanwhile.
test('a game pad\'s Guide opens the options and the pad moves in them', async () => {
  const context = await browser.newContext();
  await stubPad(context);
  const page = await openPage('', context);
  await plugPad(page, true);
  await padTap(page, padButton.south);
  await untilState(page, "s.screen == 'roundLoop'");
  await padTap(page, padButton.guide);
  // The panel's frame, in the game's light cyan, on the picture (row 34 of 200).
  await page.waitForFunction(() => {
    const p = window.caza.picture();
    const at = (34 * p.width + 160) * 4;
    return p.data[at] === 0x55 && p.data[at + 1] === 0xff && p.data[at + 2] === 0xff;
  });
  const stood = await state(page);
  // Down to the mute, A switches it, B closes.
  await padTap(page, padButton.down);
  await padTap(page, padButton.south);
  await page.waitForTimeout(300);
  assert.equal((await state(page)).unit, stood.unit, 'the clock stands still');
  await padTap(page, padButton.east);
  await untilState(page, 's.unit > a', stood.unit);
  assert.match(await page.evaluate(() => localStorage.getItem('caza.settings')), /\nmute=true\n/);
  const after = await state(page);
  assert.equal(after.shotsFired, 0, "the options' A never fired");
  assert.equal(after.screen, 'roundLoop');
  await context.close();
});

// The browser polls the pads for as long as a page listens for one to come, at a cost larger
// than the game's: a player at the keyboard has none in hand.
test('the page listens for a pad to come except while the keyboard is in use, and again ten seconds after it', async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    const listeners = new Set();
    const add = window.addEventListener;
    const remove = window.removeEventListener;
    const padEvent = (type) => type === 'gamepadconnected' || type === 'gamepaddisconnected';
    window.addEventListener = function (type, f, ...rest) {
      if (padEvent(type)) listeners.add(type + ' ' + String(f));
      return add.call(this, type, f, ...rest);
    };
    window.removeEventListener = function (type, f, ...rest) {
      if (padEvent(type)) listeners.delete(type + ' ' + String(f));
      return remove.call(this, type, f, ...rest);
    };
    window.padListeners = () => listeners.size;
  });
  const page = await openPage('', context);
  const listening = () => page.evaluate(() => window.padListeners() > 0);
  assert.ok(await listening(), 'a pad is noticed before any key');
  await page.keyboard.down('Shift');
  assert.equal(await listening(), false, 'a key down');
  await page.waitForTimeout(10500);
  assert.equal(await listening(), false, 'a key held for ten seconds');
  await page.keyboard.up('Shift');
  await page.waitForTimeout(9000);
  assert.equal(await listening(), false, 'nine seconds after the last key');
  await page.waitForTimeout(1500);
  assert.ok(await listening(), 'ten seconds after the last key');
  await context.close();
});

test('a game pad does nothing to a recording that plays, nor what it held to the game after', async () => {
  const context = await browser.newContext();
  await stubPad(context);
  const page = await openPage('', context);
  await plugPad(page, true);
  await page.setInputFiles('#recording', join(recordingsFolder, 'instructions.caza'));
  await untilState(page, "s.screen == 'showInstructions'");
  // A and Back, held: the instructions would go on and the game would end.
  await padPress(page, padButton.south, true);
  await padPress(page, padButton.back, true);
  await page.waitForTimeout(1500);
  await tap(page, 'Escape');
  await untilNotice(page, /replay was stopped: [1-9]\d* checks held/);
  // Held on into the fresh game after it, they do nothing there either until let go.
  await untilState(page, "s.screen == 'mainMenu'");
  await page.waitForTimeout(500);
  assert.equal((await state(page))?.screen, 'mainMenu');
  await padPress(page, padButton.south, false);
  await padPress(page, padButton.back, false);
  await page.waitForTimeout(100);
  await padTap(page, padButton.south);
  await untilState(page, "s.screen == 'roundLoop'");
  await context.close();
});

// ---- the recording button ---------------------------------------------------------------
// Saves the page's recording through its button; the downloaded file's path and text.
async function saveRecording(page, folder, name) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-recording')]);
  assert.match(download.suggestedFilename(), /^caza-\d{4}-\d\d-\d\d-\d{4}\.caza$/);
  const file = join(folder, name);
  await download.saveAs(file);
  return { file, text: readFileSync(file, 'utf8') };
}

// The native program replays `file`: headless, and in its window where there is an X server.
async function replaysNatively(file) {
  const out = mkdtempSync(join(tmpdir(), 'caza-native-'));
  try {
    const headless = spawnSync(nativeCaza, ['--headless', '--script', file, '--out', out],
      { encoding: 'utf8' });
    assert.equal(headless.status, 0, headless.stderr);
    if (missingForWindow.includes('Xvfb')) return;
    const x = await startXServer();
    try {
      const windowed = spawnSync(nativeCaza, ['--replay', file, '--speed', '8', '--out', out],
        { encoding: 'utf8', env: { ...process.env, DISPLAY: x.display, SDL_AUDIODRIVER: 'dummy' } });
      assert.equal(windowed.status, 0, windowed.stderr);
    } finally {
      x.stop();
    }
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}

test('the recording button saves the game being played, or the last one, for caza --replay',
  async () => {
    const folder = mkdtempSync(join(tmpdir(), 'caza-saved-'));
    const context = await browser.newContext();
    // What this browser keeps, which the game starts with: a record and other keys.
    await context.addInitScript(() => {
      if (!localStorage.getItem('caza.saved')) localStorage.setItem('caza.saved', ['caza-save 1',
        'record 1 900 PE PE  ', 'record 2 0', 'record 3 0', 'record 4 0', 'record 5 0',
        'record 6 0', 'key up 17', 'key down 31', 'key left 37', 'key right 38', 'key fire 50',
        'key pause 60', ''].join('\n'));
    });
    try {
      const page = await openPage('', context);
      await tap(page, '1');
      await untilState(page, "s.screen == 'roundLoop'");
      await page.keyboard.down('KeyL');
      await untilState(page, 's.sightCol > 40');
      await page.keyboard.up('KeyL');
      await page.keyboard.down('KeyM');
      await untilState(page, 's.shotsFired > 0');
      await page.keyboard.up('KeyM');
      // In the middle of the round: the recording so far, ended here.
      const playing = await saveRecording(page, folder, 'playing.caza');
      assert.match(playing.text, /^# caza recording 1\n# program caza [^\n]+\n# rules 1\n# round 1\n/);
      assert.match(playing.text, /^# saved record 1 900 PE PE {2}$/m);
      assert.match(playing.text, /^down 50$/m);
      assert.match(playing.text, /\nend\n$/);
      await replaysNatively(playing.file);

      // After the game has ended, the whole of it; the page replays it as the native program.
      await page.keyboard.down('Escape');
      await untilNotice(page, /The game has ended/);
      await page.keyboard.up('Escape');
      const last = await saveRecording(page, folder, 'last.caza');
      assert.ok(last.text.startsWith(playing.text.slice(0, playing.text.lastIndexOf('at '))));
      await replaysNatively(last.file);
      const native = nativeFinalHash(last.file);
      const result = await page.evaluate((source) => window.caza.replay(source), last.text);
      assert.equal(result.diverged, undefined, JSON.stringify(result.diverged));
      assert.equal(result.checksHeld, (last.text.match(/^check /gm) || []).length);
      assert.equal(result.hash, native.hash);
      // Neither a replay nor the fresh game after it, untouched, is a game played: the button
      // still saves the last one.
      assert.equal((await saveRecording(page, folder, 'again.caza')).text, last.text);
      await context.close();
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

test('opened from a file, not served, the page says how to serve it', async () => {
  const page = await (await browser.newContext()).newPage();
  page.on('pageerror', (e) => consoleErrors.push(e.message));
  await page.goto('file://' + join(siteFolder, 'index.html'));
  assert.match(await notice(page), /must come from a web server.*\.\/web\.sh/);
  await shot(page, 'from-file');
  await page.context().close();
});

// The body and the headers of `url`, fetched with `headers`.
const fetchRaw = (url, headers) => new Promise((resolve, reject) => {
  get(url, { headers }, (response) => {
    const parts = [];
    response.on('data', (part) => parts.push(part));
    response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(parts) }));
  }).on('error', reject);
});

test("the site's server sends the precompressed copy a browser accepts", async () => {
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', decode: brotliDecompressSync },
    { accept: 'gzip', encoding: 'gzip', decode: gunzipSync },
    { accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip', decode: gunzipSync },
    { accept: 'br;q=0', encoding: undefined, decode: (b) => b },
    { accept: '', encoding: undefined, decode: (b) => b },
  ];
  for (const file of ['caza.wasm', 'index.html']) {
    const original = readFileSync(join(siteFolder, file));
    for (const c of cases) {
      const { headers, body } = await fetchRaw(site.url + file, { 'Accept-Encoding': c.accept });
      assert.equal(headers['content-encoding'], c.encoding, `${file} for "${c.accept}"`);
      assert.ok(c.decode(body).equals(original), `${file} for "${c.accept}"`);
    }
  }
});

test('a busy port: one line when it was asked for, the next free one when not', async () => {
  const busy = createServer();
  await new Promise((resolve) => busy.listen(0, '127.0.0.1', resolve));
  const port = busy.address().port;
  try {
    const run = spawnSync(process.execPath, ['serve_folder.mjs', siteFolder, String(port)],
      { encoding: 'utf8', timeout: 10000 });
    assert.equal(run.status, 1);
    assert.equal(run.stderr, `serve_folder: port ${port} is in use: choose another\n`);
    const other = await serveFolder(siteFolder, port, { orNext: true });
    assert.ok(new URL(other.url).port > port, other.url);
    other.close();
  } finally {
    busy.close();
  }
});

// ---- a real browser window under an X server, real key presses (xdotool) -----------------
// What headless Chromium cannot show: the stall of the first key, which opens the sound
// device, and the browser itself leaving full screen on Esc.
const onPath = (tool) => spawnSync('sh', ['-c', `command -v ${tool}`]).status === 0;
const missingForWindow = ['Xvfb', 'xdotool'].filter((tool) => !onPath(tool));

test('in a browser window, real key taps: the first reaches the menu, keys held during a ' +
  'stall keep their length, Esc in full screen only leaves it', { skip: missingForWindow.length > 0 &&
    `the window test needs ${missingForWindow.join(' and ')} (Debian: xvfb xdotool)` }, async () => {
  const x = await startXServer();
  const args = chromiumArguments().filter((a) => a !== '--headless');
  const windowed = await chromium.launch({ executablePath: browserPath(), headless: false, args,
    env: { ...process.env, DISPLAY: x.display } });
  const xdotool = (...words) => execFileSync('xdotool', words,
    { env: { ...process.env, DISPLAY: x.display }, encoding: 'utf8' });
  // A player's tap: held about 50 ms.
  const tapKey = (key) => xdotool('key', '--delay', '100', key);
  // The page's window in front, with the keyboard.
  const focus = async (page) => {
    const title = await page.title();
    const id = xdotool('search', '--sync', '--onlyvisible', '--name', title).trim().split('\n')[0];
    xdotool('windowfocus', '--sync', id);
    await page.bringToFront();
  };
  try {
    let page = await openPage('', await windowed.newContext());
    await focus(page);
    await tapKey('1');
    await untilState(page, "s.screen == 'roundLoop'");
    // P (right) held 300 ms while the page is stalled for 600: both events reach the game
    // together when the stall ends, and it still sees the key held for 300 ms (about five
    // passes of the sight, two columns each), not for one step.
    await page.waitForTimeout(500);
    const startCol = (await state(page)).sightCol;
    const stalled = page.evaluate(() => {
      for (const end = performance.now() + 600; performance.now() < end;);
    });
    await new Promise((resolve) => setTimeout(resolve, 50));
    xdotool('keydown', 'p');
    await new Promise((resolve) => setTimeout(resolve, 300));
    xdotool('keyup', 'p');
    await stalled;
    await page.waitForTimeout(500);
    const moved = (await state(page)).sightCol - startCol;
    assert.ok(moved >= 8, `the sight moved ${moved} columns for a key held 300 ms`);
    await page.context().close();

    page = await openPage('', await windowed.newContext());
    await focus(page);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await tapKey('Escape');
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.waitForTimeout(300);
    assert.equal((await state(page)).screen, 'mainMenu', 'the game did not see the Esc');
    await tapKey('Escape');
    await untilNotice(page, /The game has ended/);
    await page.context().close();
  } finally {
    await windowed.close();
    x.stop();
  }
});

// The site's files (its precompressed copies aside), as paths inside it.
function siteFiles(folder, under = '') {
  return readdirSync(join(folder, under), { withFileTypes: true }).flatMap((entry) => {
    const path = under ? `${under}/${entry.name}` : entry.name;
    if (entry.isDirectory()) return siteFiles(folder, path);
    return /\.(gz|br)$/.test(entry.name) ? [] : [path];
  });
}

// Waits until the page runs under the site's service worker, every file kept.
const untilKept = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null);

// The worker takes what the page has fetched from the browser's cache: the server sees every
// file asked for once (index.html as the folder's address), the worker's own script too.
test('a first visit fetches each file of the site once, the page and the service worker together',
  async () => {
    const asked = {};
    const served = await serveFolder(siteFolder, 0,
      { onSent: (path) => { asked[path] = (asked[path] || 0) + 1; } });
    try {
      const context = await browser.newContext();
      const page = await openPage('', context, served.url);
      await untilKept(page);
      const once = Object.fromEntries(siteFiles(siteFolder)
        .map((file) => [file === 'index.html' ? '/' : `/${file}`, 1]));
      assert.deepEqual(asked, once);
      await context.close();
    } finally {
      served.close();
    }
  });

test('from a sub-folder, the page is installable and after one visit plays with no server',
  async () => {
    const kept = readFileSync(join(siteFolder, 'service_worker.js'), 'utf8');
    const listed = [...kept.match(/const files = \{([^}]*)\};/)[1].matchAll(/'([^']+)':/g)]
      .map(([, file]) => file);
    assert.deepEqual(listed.sort(),
      siteFiles(siteFolder).filter((f) => f !== 'service_worker.js').sort(),
      'the service worker keeps every file of the site');

    const root = mkdtempSync(join(tmpdir(), 'caza-folder-'));
    mkdirSync(join(root, 'games'));
    // A copy, not a link: the server sends nothing a link leads to outside the folder served.
    cpSync(siteFolder, join(root, 'games', 'caza'), { recursive: true });
    const hosted = await serveFolder(root);
    try {
      // A profile of its own: a browser offers no page of a private window for installing.
      const context = await chromium.launchPersistentContext(join(root, 'profile'),
        { executablePath: browserPath(), args: chromiumArguments() });
      const page = await openPage('', context, hosted.url + 'games/caza/');
      await untilKept(page);
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const { errors } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, []);
      // Every icon is there at its size (installing needs only one), and a maskable one
      // draws nothing but its solid background outside the circle any phone's cut keeps.
      const icons = await page.evaluate(async () => {
        const manifest = new URL(document.querySelector('link[rel=manifest]').href);
        return Promise.all((await (await fetch(manifest)).json()).icons.map(async (icon) => {
          const picture = new Image();
          picture.src = new URL(icon.src, manifest);
          await picture.decode().catch(() => {});
          const { naturalWidth: width, naturalHeight: height } = picture;
          let drawnOutside = 0;
          if (icon.purpose === 'maskable' && width > 0) {
            const scratch = new OffscreenCanvas(width, height).getContext('2d');
            scratch.drawImage(picture, 0, 0);
            const pixels = scratch.getImageData(0, 0, width, height).data;
            for (let y = 0; y < height; y++) {
              for (let x = 0; x < width; x++) {
                const outside = Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) > 0.4 * width;
                const i = 4 * (y * width + x);
                const background = pixels.slice(i, i + 4).join() === pixels.slice(0, 4).join();
                if (outside && !background) drawnOutside++;
              }
            }
          }
          return { src: icon.src, sizes: icon.sizes, shown: `${width}x${height}`, drawnOutside };
        }));
      });
      assert.equal(icons.length, 4);
      for (const icon of icons) {
        assert.equal(icon.shown, icon.sizes, icon.src);
        assert.equal(icon.drawnOutside, 0, icon.src);
      }
      assert.equal(await page.evaluate(async () =>
        (await navigator.serviceWorker.getRegistration()).scope), hosted.url + 'games/caza/');

      hosted.close();
      await page.reload();
      await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
      // A round, and its sound, whose player is fetched only at the first key.
      await tap(page, '1');
      await untilState(page, "s.screen == 'roundLoop'");
      assert.ok((await page.evaluate(() => window.caza.soundRate())) > 0);
      await context.close();
    } finally {
      hosted.close();
      rmSync(root, { recursive: true, force: true });
    }
  });

test('a new version is fetched beside the old, said in one line, and plays at the next start',
  async () => {
    const copy = mkdtempSync(join(tmpdir(), 'caza-version-'));
    cpSync(siteFolder, copy, { recursive: true });
    const served = await serveFolder(copy);
    try {
      const context = await browser.newContext();
      const first = await openPage('', context, served.url);
      await untilKept(first);
      assert.equal(await first.textContent('#update'), '');

      // A new build: another page, and so another version in the worker, which lists the
      // page's new content. The browser's cache still holds the old page from the first
      // visit, where the worker took it from: the new version must not take it.
      const rewrite = (file, from, to) => {
        const text = readFileSync(join(copy, file), 'utf8');
        assert.ok(text.includes(from), `${file} holds ${from}`);
        writeFileSync(join(copy, file), text.replace(from, to));
        for (const suffix of ['.gz', '.br']) rmSync(join(copy, file + suffix), { force: true });
      };
      const listedDigest = (file) =>
        createHash('sha256').update(readFileSync(join(copy, file))).digest('hex').slice(0, 32);
      const oldPage = listedDigest('index.html');
      const title = await first.title();
      rewrite('index.html', `<title>${title}</title>`, `<title>${title} (new)</title>`);
      const version = readFileSync(join(copy, 'service_worker.js'), 'utf8').match(/const version = '(\w+)'/)[1];
      rewrite('service_worker.js', version, 'next' + version);
      rewrite('service_worker.js', `'index.html': '${oldPage}'`, `'index.html': '${listedDigest('index.html')}'`);

      // Reloaded, the page is the old version still, and says a new one is ready.
      await first.reload();
      await first.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
      await first.waitForFunction(() => /new version is ready/.test(document.getElementById('update').textContent));
      assert.equal(await first.title(), title);
      assert.ok(await first.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting),
        'the new version waits');
      await shot(first, 'new-version');

      // Every page of it closed, the game starts again in the new version, the old one gone.
      await first.close();
      const next = await openPage('', context, served.url);
      assert.equal(await next.title(), `${title} (new)`);
      await untilKept(next);
      assert.equal(await next.textContent('#update'), '');
      assert.equal((await next.evaluate(() => caches.keys())).length, 1);
      await context.close();
    } finally {
      served.close();
      rmSync(copy, { recursive: true, force: true });
    }
  });

test('no error in the console', () => {
  assert.deepEqual(consoleErrors, []);
});

// Where the canvas and the CRT layer lie in the picture's space (#screen), in CSS pixels.
const placement = (page) => page.evaluate(() => {
  const screen = document.getElementById('screen').getBoundingClientRect();
  const at = (element) => {
    const r = element.getBoundingClientRect();
    return [r.left - screen.left, r.top - screen.top, r.width, r.height].map(Math.round);
  };
  return { canvas: at(document.getElementById('canvas')), screen: [screen.width, screen.height],
    layer: window.caza.look.layer.hidden ? null : at(window.caza.look.layer),
    look: window.caza.look.mode() };
});
const pictureData = (page) => page.evaluate(() => Array.from(window.caza.picture().data));

// The options' scaling and look apply at once and from the next visit on; whatever they
// choose, the game's own picture (the canvas at its native size) stays what the plain page
// shows. The options' rows: volume, mute, full screen, scaling, look.
test('the scaling and the look chosen in the options move the picture and light the CRT layer, and last', async () => {
  // #screen 1700x1275: sharp takes whole factors (1600x1200), fill the whole rectangle.
  const context = await browser.newContext({ viewport: { width: 1700, height: 1275 + 98 } });
  const page = await openPage(`?holdAt=${menuUnit}`, context);
  await untilState(page, 's.unit == a', menuUnit);
  await page.waitForTimeout(300);
  const plain = await pictureData(page);
  const sharp = await placement(page);
  assert.deepEqual(sharp.screen, [1700, 1275]);
  assert.deepEqual(sharp.canvas, [50, 37, 1600, 1200]);
  assert.equal(sharp.look, 'off');

  await tap(page, 'F10');
  for (let i = 0; i < 3; i++) await tap(page, 'ArrowDown');
  // exact and fill, each at once; at this size exact's whole factors are sharp's.
  await tap(page, 'ArrowRight');
  await page.waitForFunction(() => window.caza.shownAs().scaling === 'exact');
  assert.deepEqual((await placement(page)).canvas, [50, 37, 1600, 1200]);
  await tap(page, 'ArrowRight');
  await page.waitForFunction(() => window.caza.shownAs().scaling === 'fill');
  assert.deepEqual((await placement(page)).canvas, [0, 0, 1700, 1275]);
  // A smaller page: exact keeps whole factors on black where sharp and fill take the 4:3
  // rectangle (1280x622: 829x622).
  await page.setViewportSize({ width: 1280, height: 720 });
  await page.waitForTimeout(200);
  assert.deepEqual((await placement(page)).canvas, [225, 0, 829, 622]);
  await tap(page, 'ArrowLeft');
  await page.waitForFunction(() => window.caza.shownAs().scaling === 'exact');
  const exact = (await placement(page)).canvas;
  assert.ok(exact[2] % 320 === 0 && exact[3] % 200 === 0 && exact[3] < 622, `exact at ${exact}`);
  assert.deepEqual([exact[0] * 2 + exact[2], exact[1] * 2 + exact[3]], [1280, 622], 'centred');
  // The CRT look: its layer over the picture's place, the canvas below unchanged.
  await tap(page, 'ArrowDown');
  await tap(page, 'ArrowRight');
  await page.waitForFunction(() => window.caza.look.mode() !== 'off');
  await tap(page, 'Escape');
  await page.waitForTimeout(300);
  await shot(page, 'exact-crt');
  const crt = await placement(page);
  assert.deepEqual(crt.layer, exact, 'the layer covers the picture');
  assert.deepEqual(crt.canvas, exact);
  assert.ok(samePicture(await pictureData(page), plain), "the game's picture changed");
  const kept = await page.evaluate(() => localStorage.getItem('caza.settings'));
  assert.match(kept, /\nlook=crt\n/);
  assert.match(kept, /\nscaling=exact\n/);

  // The next visit starts with them.
  await page.reload();
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  await untilState(page, 's.unit == a', menuUnit);
  await page.waitForTimeout(300);
  const again = await placement(page);
  assert.deepEqual(again.canvas, exact);
  assert.notEqual(again.look, 'off');
  assert.ok(samePicture(await pictureData(page), plain), "the game's picture changed");
  // ?look=plain holds the look whatever the options say.
  await page.goto(site.url + `?holdAt=${menuUnit}&look=plain`);
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  await page.waitForTimeout(300);
  assert.equal((await placement(page)).look, 'off');
  await context.close();
});


test('the options\' volume, and settings the browser would not keep, are said on the picture', async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'caza.settings' && window.refuseSettings) throw new Error('full');
      return set.call(this, key, value);
    };
  });
  const page = await openPage(`?holdAt=${menuUnit}`, context);
  await untilState(page, 's.unit == a', menuUnit);
  await page.waitForTimeout(300);
  const bare = await topBand(page);
  await tap(page, 'F10');
  await tap(page, 'ArrowLeft'); // volume 90
  await page.waitForTimeout(300);
  await shot(page, 'volume-notice');
  const said = await topBand(page);
  assert.ok(!samePicture(said, bare), 'the volume is said along the top');
  // The clock held, the notice holds too; a refused store says so in its place.
  await page.evaluate(() => { window.refuseSettings = true; });
  await tap(page, 'Escape');
  await page.waitForTimeout(300);
  await shot(page, 'settings-refused');
  const refused = await topBand(page);
  assert.ok(!samePicture(refused, bare) && !samePicture(refused, said), 'the refusal is said');
  await context.close();
});

// ---- the same as the window --------------------------------------------------------------
// Every host action, every setting of the options and every look in the host's tables (the
// build's copy of them, host_keys.js) does in the page what it does in the window
// (tests/window_parity_test.cpp holds the window to the same): an entry the page leaves
// unhandled fails here. The page starts at half volume, as the window's test does.
const halfVolume = (context) => context.addInitScript(() => {
  if (!sessionStorage.getItem('started')) localStorage.setItem('caza.settings', 'volume=50\n');
  sessionStorage.setItem('started', '1');
});
const keptSetting = (page, name) => page.evaluate((n) => {
  const line = (localStorage.getItem('caza.settings') || '').split('\n')
    .find((l) => l.startsWith(n + '='));
  return line === undefined ? undefined : line.slice(n.length + 1);
}, name);
// The driver's keyboard has no media keys: those come as the page's own events.
const hostKey = (page, code, type, repeat = false) => {
  if (!code.startsWith('Audio')) {
    return type === 'keydown' ? page.keyboard.down(code) : page.keyboard.up(code);
  }
  return page.evaluate(([c, t, r]) => {
    window.dispatchEvent(new KeyboardEvent(t, { code: c, key: c, repeat: r, bubbles: true }));
  }, [code, type, repeat]);
};
const optionsShown = (page) => page.evaluate(() => {
  const p = window.caza.picture();
  const at = (34 * p.width + 160) * 4;
  return p.data[at] === 0x55 && p.data[at + 1] === 0xff && p.data[at + 2] === 0xff;
});

test('every host key does in the page what it does in the window, its auto-repeat too where it repeats', async () => {
  const probe = await openPage();
  const [keys, actions] = await probe.evaluate(() => [cazaHostKeys, cazaHostTables.actions]);
  await probe.context().close();
  // What each action leaves, `presses` times pressed.
  const does = {
    fullscreen: async (page, presses) => {
      await page.waitForFunction((on) => (document.fullscreenElement !== null) === on,
        presses % 2 === 1);
      assert.equal(await keptSetting(page, 'fullscreen'), String(presses % 2 === 1));
    },
    screenshot: async (page, presses) => {
      await page.waitForFunction((n) => window.caza.screenshots.length === n, presses);
    },
    mute: async (page, presses) => {
      assert.equal(await keptSetting(page, 'mute'), String(presses % 2 === 1));
      assert.equal(await keptSetting(page, 'volume'), '50', 'the mute leaves the volume');
    },
    volumeUp: async (page, presses) => {
      assert.equal(await keptSetting(page, 'volume'), String(50 + 10 * presses));
      assert.equal(await keptSetting(page, 'mute'), 'false');
    },
    volumeDown: async (page, presses) => {
      assert.equal(await keptSetting(page, 'volume'), String(50 - 10 * presses));
      assert.equal(await keptSetting(page, 'mute'), 'false');
    },
    options: async (page) => {
      await page.waitForFunction(() => window.caza.state()?.screen === 'mainMenu');
      assert.ok(await optionsShown(page), 'the options are open');
    },
  };
  assert.deepEqual(Object.keys(does).sort(), [...actions].sort(), 'each action is tried');
  for (const key of keys) {
    const context = await browser.newContext();
    await halfVolume(context);
    const page = await openPage('', context);
    await page.waitForTimeout(300);
    const before = await state(page);
    if (key.withAlt) await page.keyboard.down('Alt');
    await hostKey(page, key.code, 'keydown');
    await hostKey(page, key.code, 'keydown', true); // its auto-repeat
    await hostKey(page, key.code, 'keyup');
    if (key.withAlt) await page.keyboard.up('Alt');
    await page.waitForTimeout(300);
    const presses = key.repeats ? 2 : 1;
    await does[key.action](page, presses).catch((error) => {
      throw new Error(`${key.withAlt ? 'Alt+' : ''}${key.code}: ${error.message}`);
    });
    assert.equal((await state(page)).screen, before.screen, `${key.code} reached the game`);
    await context.close();
  }
});

test('every setting of the options changes in the page as in the window, and lasts', async () => {
  const probe = await openPage();
  const rows = await probe.evaluate(() => cazaHostTables.optionRows);
  await probe.context().close();
  for (const [row, name] of rows.entries()) {
    const context = await browser.newContext();
    await halfVolume(context);
    const page = await openPage('', context);
    await page.waitForTimeout(300);
    // Opened and closed untouched, the options keep the settings as they were.
    await tap(page, 'F10');
    await tap(page, 'Escape');
    const before = await keptSetting(page, name);
    await tap(page, 'F10');
    for (let i = 0; i < row; i++) await tap(page, 'ArrowDown');
    await tap(page, 'ArrowRight');
    await tap(page, 'F10'); // in full screen Esc would only leave it
    await page.waitForTimeout(200);
    const kept = await keptSetting(page, name);
    assert.notEqual(kept, before, `${name} changed and was kept`);
    if (name === 'volume') assert.equal(kept, '60', 'volume in steps of 10');
    await context.close();
  }
});

test('every look and scaling of the tables is shown by the page as it is named', async () => {
  const probe = await openPage();
  const { looks, scalings } = await probe.evaluate(() => cazaHostTables);
  await probe.context().close();
  for (const look of looks) {
    for (const scaling of scalings) {
      const context = await browser.newContext();
      await context.addInitScript(([l, s]) => {
        localStorage.setItem('caza.settings', `look=${l}\nscaling=${s}\n`);
      }, [look, scaling]);
      const page = await openPage('', context);
      await page.waitForTimeout(300);
      assert.deepEqual(await page.evaluate(() => window.caza.shownAs()), { scaling, look });
      const layer = await page.evaluate(() => window.caza.look.mode());
      assert.equal(layer === 'off', look === 'plain', `the ${look} look's layer is ${layer}`);
      await context.close();
    }
  }
});

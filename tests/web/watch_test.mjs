// SPDX-License-Identifier: GPL-3.0-or-later
// An entry of the hall watched in the game's page: a real caza-hall serving the built page
// under /play/ and one championship, the board's Watch link followed in headless Chromium.
// The page fetches the entry's recording from the hall and replays it in real time: the
// picture moves, the pause stops it, 4x goes further than 1x in the same time, and the replay
// ends as the recording does, in the state the native program ends it in.
//
// Usage: node watch_test.mjs SITE_FOLDER CAZA_HALL CAZA RECORDINGS
//   SITE_FOLDER  the built page (build/web/site)
//   CAZA_HALL    the hall's program; its data files are beside it in the build
//   CAZA         the native program, for the recording's final state hash
//   RECORDINGS   the folder of recorded games (tests/recordings)
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before } from 'node:test';
import { test } from './bounded_test.mjs';
import { chromium } from 'playwright-core';
import { browserPath, chromiumArguments } from './chromium.mjs';

const [siteFolder, cazaHall, nativeCaza, recordingsFolder] = process.argv.slice(2);
assert.ok(siteFolder && cazaHall && nativeCaza && recordingsFolder,
  'usage: watch_test.mjs SITE_FOLDER CAZA_HALL CAZA RECORDINGS');
// A championship failed in round 1: some two minutes at 1x, half a minute at 4x.
const recording = join(recordingsFolder, 'fail_round1.caza');

const scratch = mkdtempSync(join(tmpdir(), 'caza-watch-test-'));
let hall;
let hallUrl;
let browser;

// caza-hall on a free port of 127.0.0.1 with a store of its own, the page under /play/; its
// address once it listens.
function startHall() {
  hall = spawn(cazaHall, ['serve', '--listen', '127.0.0.1:0', '--db',
    `sqlite://${join(scratch, 'hall.db')}`, '--data', dirname(cazaHall), '--workers', '2',
    '--site', siteFolder], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let said = '';
    const listen = (chunk) => {
      said += chunk;
      const found = /listening on (http:\/\/\S+?)\/?\s/.exec(said);
      if (found) resolve(found[1]);
    };
    hall.stdout.on('data', listen);
    hall.stderr.on('data', listen);
    hall.on('exit', (code) => reject(new Error(`caza-hall ended (${code}): ${said}`)));
  });
}

before(async () => {
  hallUrl = await startHall();
  const sent = await fetch(`${hallUrl}/api/v1/entries`, { method: 'POST',
    headers: { 'Content-Type': 'text/plain' }, body: readFileSync(recording) });
  assert.equal(sent.status, 201, await sent.text());
  browser = await chromium.launch({ executablePath: browserPath(), args: chromiumArguments() });
});

after(async () => {
  await browser?.close();
  hall?.kill('SIGTERM');
  rmSync(scratch, { recursive: true, force: true });
});

const pace = (page) => page.evaluate(() => window.caza.replayPace());
const unit = (page) => page.evaluate(() => window.caza.state()?.unit ?? -1);
const picture = (page) => page.evaluate(() => Array.from(window.caza.picture().data));
const samePicture = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
// How far the game goes in a second of real time.
async function unitsInASecond(page) {
  const from = await unit(page);
  await page.waitForTimeout(1000);
  return (await unit(page)) - from;
}
const press = async (page, label) => {
  await page.click(`#replay-pace button:text-is("${label}")`);
};

test('an entry of the board watched in the page: paused, at 4x, to its end', { timeout: 150_000 },
  async (t) => {
    const errors = [];
    const page = await (await browser.newContext()).newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${hallUrl}/`);
    const link = await page.getAttribute('a.watch', 'href');
    assert.equal(link, '/play/?watch=1');
    // The entry's own page links to the same.
    const entryPage = await (await fetch(`${hallUrl}/entries/1`)).text();
    assert.match(entryPage, /<a class="watch" href="\/play\/\?watch=1">/);

    await page.click('a.watch');
    await page.waitForFunction(() => window.caza?.replayPace?.() !== null &&
      window.caza.state() !== null);
    assert.match(await page.textContent('#notice'), /Replaying a recording: Esc ends it/);
    assert.deepEqual(await pace(page), { paused: false, speed: 1 });
    // Buttons a finger hits.
    for (const box of await page.$$eval('#replay-pace button', (buttons) =>
      buttons.map((b) => b.getBoundingClientRect().toJSON()))) {
      assert.ok(box.width >= 44 && box.height >= 44, `a button of ${box.width}x${box.height}`);
    }

    // At 1x the game's clock runs in real time, and the picture moves with it.
    const firstPicture = await picture(page);
    const atOne = await unitsInASecond(page);
    assert.ok(atOne > 0, 'the replay stood still');
    await page.waitForFunction((first) => {
      const now = window.caza.picture().data;
      return now.length !== first.length || now.some((v, i) => v !== first[i]);
    }, firstPicture);

    // Paused: the clock and the picture stand still.
    await press(page, 'Pause');
    await page.waitForFunction(() => window.caza.replayPace().paused);
    assert.equal(await page.textContent('#replay-pause'), 'Go on');
    const pausedAt = await unit(page);
    const pausedPicture = await picture(page);
    await page.waitForTimeout(800);
    assert.equal(await unit(page), pausedAt, 'the clock ran on while paused');
    assert.ok(samePicture(await picture(page), pausedPicture), 'the picture changed while paused');

    // 4x goes on, and further in a second than 1x went.
    await press(page, '4x');
    await page.waitForFunction(() => window.caza.replayPace().speed === 4 &&
      !window.caza.replayPace().paused);
    const atFour = await unitsInASecond(page);
    t.diagnostic(`${atOne} units in a second at 1x, ${atFour} at 4x`);
    assert.ok(atFour > 2 * atOne, `${atFour} units in a second at 4x, ${atOne} at 1x`);

    // To its end, every check holding, in the native program's final state.
    const result = await page.evaluate(() => window.caza.watched);
    assert.ok(result && result.ended, JSON.stringify(result));
    assert.ok(result.checksHeld > 0, JSON.stringify(result));
    const nativeHash = execFileSync(nativeCaza, ['--headless', '--script', recording,
      '--print-hash', '--out', join(scratch, 'native')], { encoding: 'utf8' }).trim();
    assert.equal(result.hash, nativeHash);
    assert.match(await page.textContent('#notice'), /The replay has ended: \d+ checks held/);
    assert.equal(await pace(page), null, 'the pace buttons stayed after the end');
    assert.deepEqual(errors, []);
  });

test('a watch address that is not an entry fetches nothing', async () => {
  const page = await (await browser.newContext()).newPage();
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.goto(`${hallUrl}/play/?watch=../../metrics`);
  await page.waitForFunction(() => /cannot be watched/.test(
    document.getElementById('notice').textContent));
  assert.ok(!asked.some((path) => path.startsWith('/api/') || path === '/metrics'), asked.join(' '));
  // A game to play starts as without the address.
  await page.waitForFunction(() => window.caza.state()?.screen === 'mainMenu');
});

test('watched again under the service worker, the entry still comes from the hall; Stop ends it',
  async () => {
    const page = await (await browser.newContext()).newPage();
    await page.goto(`${hallUrl}/play/?watch=1`);
    await page.waitForFunction(() => window.caza?.replayPace?.() !== null);
    // Kept for play offline after this first visit: the next one runs under the worker.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => window.caza?.replayPace?.() !== null &&
      navigator.serviceWorker.controller !== null);
    await press(page, 'Stop');
    const result = await page.evaluate(() => window.caza.watched);
    assert.equal(result.ended, false, JSON.stringify(result));
    assert.match(await page.textContent('#notice'), /The replay was stopped: \d+ checks held/);
    await page.waitForFunction(() => window.caza.state()?.screen === 'mainMenu');
  });

// On a phone, in either orientation, the pace buttons lie over the picture, clear of the touch
// controls, and a tap on one steers the replay.
test('on a phone the pace buttons lie over the picture and a tap steers the replay', async (t) => {
  for (const viewport of [{ width: 390, height: 844 }, { width: 844, height: 390 }]) {
    await t.test(`${viewport.width}x${viewport.height}`, async () => {
      const context = await browser.newContext({ viewport, isMobile: true, hasTouch: true,
        deviceScaleFactor: 2 });
      const page = await context.newPage();
      await page.goto(`${hallUrl}/play/?watch=1`);
      await page.waitForFunction(() => window.caza?.replayPace?.() !== null &&
        document.documentElement.classList.contains('touch'));
      const boxes = await page.evaluate(() => {
        const picture = document.getElementById('canvas').getBoundingClientRect();
        const buttons = [...document.querySelectorAll('#replay-pace button')];
        return { picture: picture.toJSON(), buttons: buttons.map((b) => b.getBoundingClientRect().toJSON()) };
      });
      for (const b of boxes.buttons) {
        assert.ok(b.width >= 44 && b.height >= 44, `a button of ${b.width}x${b.height}`);
        assert.ok(b.left >= boxes.picture.left && b.right <= boxes.picture.right &&
          b.top >= boxes.picture.top && b.bottom <= boxes.picture.bottom,
        `a button at ${JSON.stringify(b)} off the picture at ${JSON.stringify(boxes.picture)}`);
      }
      await page.tap('#replay-pace button:text-is("2x")');
      await page.waitForFunction(() => window.caza.replayPace().speed === 2);
      await page.tap('#replay-pace button:text-is("Stop")');
      assert.equal((await page.evaluate(() => window.caza.watched)).ended, false);
      await context.close();
    });
  }
});

// A page given another hall's address (?hall=) asks that hall for the entry's recording and
// nothing else, and gives up reading an answer larger than a recording can be.
test('another hall is asked for the entry alone, and an endless answer is cut short', async () => {
  const asked = [];
  const other = createServer((req, res) => {
    asked.push(`${req.method} ${req.url}`);
    res.writeHead(200, { 'Content-Type': 'text/plain', 'Access-Control-Allow-Origin': '*' });
    // Without end: a page that read it whole would wait for ever.
    const piece = Buffer.alloc(1024 * 1024, 'x');
    const more = () => {
      while (!res.destroyed) {
        if (!res.write(piece)) return res.once('drain', more);
      }
    };
    more();
  });
  await new Promise((resolve) => other.listen(0, '127.0.0.1', resolve));
  try {
    const page = await (await browser.newContext()).newPage();
    const otherHall = `http://127.0.0.1:${other.address().port}/`;
    await page.goto(`${hallUrl}/play/?watch=7&hall=${encodeURIComponent(otherHall)}`);
    await page.waitForFunction(() => /cannot be watched: it is larger than a recording/.test(
      document.getElementById('notice').textContent));
    assert.deepEqual(asked, ['GET /api/v1/entries/7/recording']);
    await page.waitForFunction(() => window.caza.state()?.screen === 'mainMenu');
  } finally {
    other.closeAllConnections();
    other.close();
  }
});

// SPDX-License-Identifier: GPL-3.0-or-later
// A championship the page kept as it was played: a tab closed in the middle of round 1 and
// opened again offers to go on with it, on two buttons a finger can take; going on replays it
// to where it stopped, in the state it had then, and from there it is the player's again, its
// recording one session from the start that the native program replays, every check holding.
//
// Usage: node resume_test.mjs SITE_FOLDER CAZA
//   SITE_FOLDER  the built page (build/web/site)
//   CAZA         the native program, to replay the kept recording
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { test } from './bounded_test.mjs';
import { chromium } from 'playwright-core';
import { browserPath, chromiumArguments } from './chromium.mjs';
import { serveFolder } from './serve_folder.mjs';

const [siteFolder, nativeCaza] = process.argv.slice(2);
assert.ok(siteFolder && nativeCaza, 'usage: resume_test.mjs SITE_FOLDER CAZA');

let site;
let browser;
const scratch = mkdtempSync(join(tmpdir(), 'caza-resume-test-'));

before(async () => {
  site = await serveFolder(siteFolder);
  browser = await chromium.launch({ executablePath: browserPath(), args: chromiumArguments() });
});

after(async () => {
  await browser?.close();
  site?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const untilState = (page, test) => page.waitForFunction((source) => {
  const s = window.caza.state();
  return s !== null && new Function('s', 'return ' + source)(s);
}, test);
const tap = (page, key) => page.keyboard.press(key, { delay: 120 });

// A page of `context` (a browser's tab, whose IndexedDB the next one shares) in round 1.
async function intoRound1(context) {
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  await page.click('#canvas');
  await tap(page, '1');
  await untilState(page, "s.screen == 'roundLoop'");
  return page;
}

// The native program's replay of `text`: its status and what it said.
function replayNatively(text, name) {
  const file = join(scratch, name);
  writeFileSync(file, text);
  const run = spawnSync(nativeCaza, ['--headless', '--script', file, '--out', scratch,
    '--print-hash'], { encoding: 'utf8' });
  return { status: run.status, said: run.stderr, hash: run.stdout.trim() };
}

test('a tab closed in round 1 goes on where it stopped when the page opens again', async () => {
  const context = await browser.newContext();
  let page = await intoRound1(context);
  await tap(page, 'p');
  await tap(page, 'Space');
  await page.waitForTimeout(1500);
  // The options hold the game still, so that what the tab keeps as it goes is this state.
  await tap(page, 'F10');
  const hashAtClose = await page.evaluate(() => window.caza.keepChampionship());
  const kept = await page.evaluate(() => window.caza.keptChampionship());
  assert.match(hashAtClose, /^[0-9a-f]{16}$/);
  assert.match(kept, /^# caza recording 1\n/);
  await page.close();

  page = await context.newPage();
  await page.goto(site.url);
  await page.waitForSelector('#resume-offer', { state: 'visible' });
  for (const button of ['#resume-go-on', '#resume-afresh']) {
    const box = await page.locator(button).boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, `${button}: ${JSON.stringify(box)}`);
  }
  await page.tap('#resume-go-on').catch(() => page.click('#resume-go-on'));
  const resumed = await page.evaluate(() => window.caza.resumed);
  assert.equal(resumed.error, undefined, JSON.stringify(resumed));
  assert.equal(resumed.resumed, true);
  assert.equal(resumed.hash, hashAtClose, 'the state the tab had when it went');
  assert.equal((await page.evaluate(() => window.caza.state())).screen, 'roundLoop');
  await page.waitForFunction(() => !document.getElementById('resume-offer').checkVisibility());

  // The options hold it; closed, the round is the player's again.
  await page.click('#canvas');
  await tap(page, 'F10');
  await tap(page, 'Space');
  await page.waitForTimeout(500);
  await page.evaluate(() => window.caza.keepChampionship());
  const whole = await page.evaluate(() => window.caza.keptChampionship());
  assert.ok(whole.startsWith(kept.slice(0, kept.lastIndexOf('at '))), 'one session from the start');
  assert.ok(whole.length > kept.length);
  const replay = replayNatively(whole, 'whole.caza');
  assert.equal(replay.status, 0, replay.said);
  await context.close();
});

test('starting afresh forgets the kept championship', async () => {
  const context = await browser.newContext();
  let page = await intoRound1(context);
  await page.evaluate(() => window.caza.keepChampionship());
  await page.close();

  page = await context.newPage();
  await page.goto(site.url);
  await page.waitForSelector('#resume-offer', { state: 'visible' });
  await page.click('#resume-afresh');
  assert.equal(await page.evaluate(() => window.caza.resumed), null);
  assert.equal(await page.evaluate(() => window.caza.keptChampionship()), '');
  assert.equal((await page.evaluate(() => window.caza.state())).screen, 'mainMenu');
  await context.close();
});

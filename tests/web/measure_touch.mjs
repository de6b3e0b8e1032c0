// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the built page on a phone (not a test), in headless Chromium with a phone's screen
// and touch (the DevTools protocol's touch events):
//
//   node tests/web/measure_touch.mjs taps [--count N] [--hold MS]... SITE_FOLDER
//
// taps: in round 1, N taps (20 by default) on the Fire button, each held MS milliseconds
// (0 and 30 by default; --hold may be given again), a shot's cooldown apart, and how many
// of them fired a shot.
import { chromium } from 'playwright-core';
import { browserPath, chromiumArguments } from './chromium.mjs';
import { serveFolder } from './serve_folder.mjs';

const options = { count: 20, holds: [] };
const positional = [];
for (const argv = process.argv.slice(2); argv.length;) {
  const word = argv.shift();
  if (word === '--count') options.count = Number(argv.shift());
  else if (word === '--hold') options.holds.push(Number(argv.shift()));
  else positional.push(word);
}
const [what, siteFolder] = positional;
if (what !== 'taps' || !siteFolder) {
  console.error('usage: measure_touch.mjs taps [--count N] [--hold MS]... SITE_FOLDER');
  process.exit(2);
}
if (options.holds.length === 0) options.holds = [0, 30];

const state = (page) => page.evaluate(() => window.caza.state());

// A phone's page in round 1, started by touch, and its fingers.
async function phoneInRound(browser, url, viewport = { width: 844, height: 390 }) {
  const context = await browser.newContext({ viewport, isMobile: true, hasTouch: true,
    deviceScaleFactor: 2 });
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

const site = await serveFolder(siteFolder);
const browser = await chromium.launch({ executablePath: browserPath(), args: chromiumArguments() });
try {
  await measureTaps(browser, site.url);
} finally {
  await browser.close();
  site.close();
}

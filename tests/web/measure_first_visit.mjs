// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what a player's first visit downloads (not a test): the built page opened once in
// a fresh headless Chromium, until the game is kept for play offline (its service worker runs
// the page), then every response Chromium's network events report, the page's and the
// service worker's, as each path, who fetched it and the bytes of its body as they came over
// the network (brotli, from the site's server). What came from the browser's own cache or
// the worker's kept copies counts nothing. Chromium reports no size for the worker's own
// script, which the browser fetches: the server's count of the bytes it sent has it too.
//
//   node tests/web/measure_first_visit.mjs [--runs N] SITE_FOLDER
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serveFolder } from './serve_folder.mjs';
import { browserPath, chromiumArguments } from './chromium.mjs';

// Playwright reports the service worker's own requests only when asked (Chromium).
process.env.PW_EXPERIMENTAL_SERVICE_WORKER_NETWORK_EVENTS = '1';

const options = { runs: 1 };
const positional = [];
for (const argv = process.argv.slice(2); argv.length;) {
  const word = argv.shift();
  if (word === '--runs') options.runs = Number(argv.shift());
  else positional.push(word);
}
const [siteFolder] = positional;
if (!siteFolder || !(options.runs > 0)) {
  console.error('usage: measure_first_visit.mjs [--runs N] SITE_FOLDER');
  process.exit(2);
}

// The site's brotli copies, the least one visit could download: each file once.
function brotliBytes(folder) {
  return readdirSync(folder, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile() && entry.name.endsWith('.br'))
    .reduce((sum, entry) => sum + statSync(join(entry.parentPath ?? entry.path, entry.name)).size, 0);
}

const kb = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;

// One first visit: each response's path, fetcher and bytes, and the server's bytes sent.
async function firstVisit(browser) {
  let sent = 0;
  const site = await serveFolder(siteFolder, 0, { onSent: (path, bytes) => { sent += bytes; } });
  const context = await browser.newContext();
  const finished = [];
  context.on('requestfinished', (request) => finished.push(request));
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await page.waitForLoadState('networkidle');
  const rows = [];
  for (const request of finished) {
    const response = await request.response();
    // A copy from the browser's cache came over nothing: its body's size is then that of no
    // transfer less its headers, below zero.
    const { responseBodySize } = await request.sizes();
    rows.push({ path: new URL(request.url()).pathname, by: request.serviceWorker() ? 'worker' : 'page',
      bytes: response.fromServiceWorker() ? 0 : Math.max(0, responseBodySize),
      unreported: request.serviceWorker()?.url() === request.url() });
  }
  await context.close();
  site.close();
  return { rows, sent };
}

const browser = await chromium.launch({ executablePath: browserPath(), args: chromiumArguments() });
const totals = [];
for (let run = 1; run <= options.runs; run++) {
  const { rows, sent } = await firstVisit(browser);
  const by = (who) => rows.filter((r) => r.by === who).reduce((sum, r) => sum + r.bytes, 0);
  if (run === options.runs) {
    for (const r of rows.sort((a, b) => a.path.localeCompare(b.path) || a.by.localeCompare(b.by))) {
      const bytes = r.unreported ? ' (no size)' : r.bytes ? kb(r.bytes).padStart(10) : '      none';
      console.log(`${r.path.padEnd(32)} ${r.by.padEnd(7)} ${bytes}`);
    }
  }
  totals.push({ page: by('page'), worker: by('worker'), sent });
}
await browser.close();
console.log(`the site's files, each once (brotli): ${kb(brotliBytes(siteFolder))}`);
console.log('first visit:     page     worker      total   the server sent');
for (const t of totals) {
  console.log(`           ${kb(t.page).padStart(9)}  ${kb(t.worker).padStart(9)}  ` +
    `${kb(t.page + t.worker).padStart(9)}  ${kb(t.sent).padStart(9)}`);
}

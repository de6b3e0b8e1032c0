// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the built page in headless Chromium (not a test): time from load to the menu, the
// CPU of Chromium's processes in the menu and in a round, the round's pace and frame
// intervals, how the sound fares, and a second visit to the menu with no server. Run it on
// one core to compare with the window:
//   taskset -c 3 node tests/web/measure_page.mjs build-web/site [screenshot.png] [?look=crt]
// (an empty screenshot's name for none).
// CAZA_HEADFUL=1 runs a browser window instead, on the X server DISPLAY names (xvfb-run);
// CAZA_THREADS=1 adds the busiest threads of each measure.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { chromium } from 'playwright-core';
import { serveFolder } from './serve_folder.mjs';

const [siteFolder, screenshot, query = ''] = process.argv.slice(2);
const clockTicks = 100; // of /proc/PID/stat

// CPU seconds of this process's Chromium descendants so far.
function chromiumCpuSeconds() {
  const children = {};
  const cpu = {};
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      (children[fields[1]] ||= []).push(pid);
      cpu[pid] = /chrom/i.test(name) ? Number(fields[11]) + Number(fields[12]) : 0;
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  chromiumCpuSeconds.pids = [];
  for (const stack = [String(process.pid)]; stack.length;) {
    const pid = stack.pop();
    total += cpu[pid] || 0;
    if (cpu[pid]) chromiumCpuSeconds.pids.push(pid);
    stack.push(...(children[pid] || []));
  }
  return total / clockTicks;
}

// CAZA_THREADS=1: each thread's clock ticks so far, by process type and thread name (the
// renderer's main thread, its audio worklet's...), for the threads of `pids`.
function threadTicks(pids) {
  const ticks = {};
  for (const pid of pids) {
    try {
      const type = (readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/) || [])[1];
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const name = tid === pid ? 'main' : stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        ticks[tid] = { thread: `${type || 'browser'} ${name}`, ticks: Number(fields[11]) + Number(fields[12]) };
      }
    } catch { /* gone meanwhile */ }
  }
  return ticks;
}

async function cpuShare(page, seconds) {
  const cpu = chromiumCpuSeconds();
  const threads = process.env.CAZA_THREADS === '1' && threadTicks(chromiumCpuSeconds.pids);
  const start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const elapsed = (Date.now() - start) / 1000;
  const share = (chromiumCpuSeconds() - cpu) / elapsed;
  if (threads) {
    const shares = {};
    for (const [tid, now] of Object.entries(threadTicks(chromiumCpuSeconds.pids))) {
      shares[now.thread] = (shares[now.thread] || 0) + now.ticks - (threads[tid]?.ticks || 0);
    }
    const top = Object.entries(shares).sort((a, b) => b[1] - a[1]).filter(([, t]) => t > 0).slice(0, 8);
    console.log('  threads, % of a core: ' +
      top.map(([t, n]) => `${t} ${(100 * n / clockTicks / elapsed).toFixed(1)}`).join(', '));
  }
  return share;
}

const site = await serveFolder(siteFolder);
const headful = process.env.CAZA_HEADFUL === '1';
const args = [...(headful ? [] : ['--headless']), '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required'];
if (process.getuid() === 0) args.push('--no-sandbox');
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath, args, headless: !headful });
const page = await (await browser.newContext({ viewport: { width: 1280, height: 800 } })).newPage();
page.on('console', (m) => { if (m.type() === 'error') console.log('console error:', m.text()); });

const loadStart = Date.now();
await page.goto(site.url + query);
await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu' && window.caza.frames() > 0,
  null, { polling: 5 });
console.log(`load to menu: ${Date.now() - loadStart} ms`);

await page.keyboard.press('Shift', { delay: 50 }); // sound on, the menu untouched
await page.waitForTimeout(2000);
console.log(`menu: ${(await cpuShare(page, 10)).toFixed(3)} CPU seconds a second`);

await page.keyboard.press('1', { delay: 120 });
await page.waitForFunction(() => window.caza.state().screen === 'roundLoop');
await page.evaluate(() => {
  const proto = CanvasRenderingContext2D.prototype;
  const put = proto.putImageData;
  window.presents = [];
  proto.putImageData = function (...a) { window.presents.push(performance.now()); return put.apply(this, a); };
});
await page.keyboard.down('Space'); // firing all the while: flashes and tones
const unitsBefore = (await page.evaluate(() => window.caza.state().unit));
const roundStart = Date.now();
const roundCpu = await cpuShare(page, 10);
const unitsPerSecond = ((await page.evaluate(() => window.caza.state().unit)) - unitsBefore) /
  ((Date.now() - roundStart) / 1000);
await page.keyboard.up('Space');
console.log(`round: ${roundCpu.toFixed(3)} CPU seconds a second; ${unitsPerSecond.toFixed(1)} units a second (582.6 is real time)`);

const times = await page.evaluate(() => window.presents);
const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
const at = (q) => gaps[Math.floor(q * (gaps.length - 1))].toFixed(1);
console.log(`round frames: ${times.length}, ms between them p5 ${at(0.05)} p50 ${at(0.5)} p95 ${at(0.95)} max ${at(1)}`);
const sound = await page.evaluate(() => window.caza.soundStats());
console.log(`sound: ${sound.changes} changes, ${sound.late} late, ${sound.corrections} ` +
  `corrections in silences (${sound.heldFrames} frames held, ${sound.skippedFrames} skipped), ` +
  `${sound.forced} while sounding, card latency ${(sound.latency * 1000).toFixed(0)} ms, ${sound.rate} Hz`);
if (screenshot) await page.screenshot({ path: screenshot });

// A second visit with the server gone: the game comes from what the service worker kept.
await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
const context = page.context();
await page.close();
site.close();
const again = await context.newPage();
const offlineStart = Date.now();
await again.goto(site.url);
await again.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu' && window.caza.frames() > 0,
  null, { polling: 5 });
console.log(`second visit, offline: load to menu ${Date.now() - offlineStart} ms`);
await browser.close();

// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the built page (not a test): time from load to the menu, the CPU of Chromium's
// processes in the menu (its tune playing) and in a round with the fire key held, the
// round's pace and pictures, the page's wake-ups, how the sound fares, and a second visit to
// the menu with no server.
//
//   node tests/web/measure_page.mjs [--window CAZA] [--headless] [--no-sound] [--threads]
//                                   [--runs N] [--seconds S] [--settle S] [--settings TEXT]
//                                   [--no-sound-server] [--against OTHER_SITE]...
//                                   SITE_FOLDER [screenshot.png]
//
// By default Chromium opens a real window on a virtual X server of its own (Xvfb), as a
// player's browser would; --headless measures headless Chromium instead. With --window,
// each run also measures the native program CAZA in its window (scripts/window_cpu.sh:
// Xvfb, LP_NUM_THREADS=1, the menu and then the last round with fire held), the page and
// the window taking turns so that the rest of the machine weighs on both alike, and prints
// the page's share against the window's: the window's program alone, as Chromium's processes
// are counted without their X server and sound server. Where PulseAudio is installed, both
// send their sound to a server of its own (tests/web/sound_server.mjs), as on a player's
// desktop, and the two servers' shares are printed apart; --no-sound-server leaves them to
// their fakes (Chromium's fake device, SDL's disk driver).
// --settle S waits S seconds on the menu before measuring it (default 2), past the browser's
// compiling of the game's hot code in the background. --no-sound leaves the page without an audio device,
// to tell the sound's share from the picture's and the timers'. --threads prints, after each
// measure, the share of every busy thread of Chromium's (half a percent of a core or more).
// --settings puts TEXT (the options' settings, \n between lines: 'look=crt\nscaling=exact')
// in the page's local storage. --against OTHER_SITE measures another build of the page too
// (an older one, say), in the same Chromium, the sites taking turns in each run.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveFolder } from './serve_folder.mjs';
import { startSoundServer } from './sound_server.mjs';
import { startXServer } from './x_server.mjs';

const options = { window: null, headless: false, sound: true, threads: false, runs: 3, seconds: 10,
  settings: null, settle: 2, soundServer: true, against: [] };
const positional = [];
for (const argv = process.argv.slice(2); argv.length;) {
  const word = argv.shift();
  if (word === '--window') options.window = argv.shift();
  else if (word === '--headless') options.headless = true;
  else if (word === '--no-sound') options.sound = false;
  else if (word === '--threads') options.threads = true;
  else if (word === '--runs') options.runs = Number(argv.shift());
  else if (word === '--seconds') options.seconds = Number(argv.shift());
  else if (word === '--settle') options.settle = Number(argv.shift());
  else if (word === '--no-sound-server') options.soundServer = false;
  else if (word === '--against') options.against.push(argv.shift());
  else if (word === '--settings') options.settings = argv.shift().replaceAll('\\n', '\n');
  else positional.push(word);
}
const [siteFolder, screenshot] = positional;
if (!siteFolder) {
  console.error('usage: measure_page.mjs [--window CAZA] [--headless] [--no-sound] [--threads] ' +
    '[--runs N] [--seconds S] [--settle S] [--settings TEXT] [--no-sound-server] ' +
    '[--against OTHER_SITE]... SITE_FOLDER [screenshot.png]');
  process.exit(2);
}
const windowCpu = join(dirname(fileURLToPath(import.meta.url)), '../../scripts/window_cpu.sh');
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
  for (const stack = [String(process.pid)]; stack.length;) {
    const pid = stack.pop();
    total += cpu[pid] || 0;
    stack.push(...(children[pid] || []));
  }
  return total / clockTicks;
}

// The share of one core (percent) Chromium uses over the next `seconds`.
// With --threads: CPU ticks of each thread of this process's Chromium descendants, by the
// process's type and the thread's name, to tell where the share goes.
function chromiumThreadTicks() {
  const children = {};
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      (children[stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]] ||= []).push(pid);
    } catch { /* gone meanwhile */ }
  }
  const ticks = {};
  for (const stack = [...(children[String(process.pid)] || [])]; stack.length;) {
    const pid = stack.pop();
    stack.push(...(children[pid] || []));
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!/chrom/i.test(command.split('\0')[0])) continue;
      const type = [command.match(/--type=([a-z-]+)/)?.[1] || 'browser',
        command.match(/--utility-sub-type=([a-z.]+)/)?.[1]].filter(Boolean).join(' ');
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const key = `${type} ${pid}: ${name}`;
        ticks[key] = (ticks[key] || 0) + Number(fields[11]) + Number(fields[12]);
      }
    } catch { /* gone meanwhile */ }
  }
  return ticks;
}

function printThreads(before, after, seconds) {
  const rows = Object.keys(after).map((k) => [k, (after[k] - (before[k] || 0)) / seconds])
    .filter(([, share]) => share >= 0.5).sort((a, b) => b[1] - a[1]);
  for (const [key, share] of rows) console.log(`  ${share.toFixed(1).padStart(5)}  ${key}`);
}

// CPU seconds of the sound server so far (0 without one).
function soundServerCpuSeconds() {
  if (!sound) return 0;
  const fields = readFileSync(`/proc/${sound.pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / clockTicks;
}

// Shares of one core (percent) over the next `seconds`: Chromium's, and the sound server's.
async function cpuShare(page, seconds) {
  const cpu = chromiumCpuSeconds();
  const server = soundServerCpuSeconds();
  const start = Date.now();
  const threads = options.threads ? chromiumThreadTicks() : null;
  await page.waitForTimeout(seconds * 1000);
  if (threads) printThreads(threads, chromiumThreadTicks(), seconds);
  const elapsed = (Date.now() - start) / 1000;
  return { chromium: (100 * (chromiumCpuSeconds() - cpu)) / elapsed,
    server: (100 * (soundServerCpuSeconds() - server)) / elapsed };
}

// Counts the page's timers that fire and its pictures, from now on.
const countWakeUps = () => {
  const counts = { timers: 0, frames: 0, pictures: 0 };
  const setTimer = window.setTimeout;
  window.setTimeout = (f, ...rest) => setTimer((...a) => { counts.timers++; f(...a); }, ...rest);
  const frame = window.requestAnimationFrame;
  window.requestAnimationFrame = (f) => frame((t) => { counts.frames++; f(t); });
  const proto = CanvasRenderingContext2D.prototype;
  const put = proto.putImageData;
  window.presents = [];
  // The game's canvas alone: a look's layer takes each picture in bands of its own.
  proto.putImageData = function (...a) {
    if (this.canvas.id === 'canvas') {
      counts.pictures++;
      window.presents.push(performance.now());
    }
    return put.apply(this, a);
  };
  window.wakeUps = counts;
};
const takeWakeUps = (page) => page.evaluate(() => {
  const c = { ...window.wakeUps };
  Object.assign(window.wakeUps, { timers: 0, frames: 0, pictures: 0 });
  window.presents = [];
  return c;
});
const perSecond = (c, s) => `${(c.timers / s).toFixed(0)} timers, ${(c.frames / s).toFixed(0)} ` +
  `animation frames, ${(c.pictures / s).toFixed(0)} pictures a second`;

// One turn of the page: the menu with its tune, then a round with fire held.
async function measurePage(browser, site, last) {
  const page = await (await browser.newContext({ viewport: { width: 1280, height: 800 } })).newPage();
  page.on('console', (m) => { if (m.type() === 'error') console.log('console error:', m.text()); });
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.addInitScript(countWakeUps);
  if (!options.sound) await page.addInitScript(() => { window.AudioContext = undefined; });
  if (options.settings) {
    await page.addInitScript((text) => localStorage.setItem('caza.settings', text), options.settings);
  }
  const loadStart = Date.now();
  await page.goto(site.url);
  await page.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu' && window.caza.frames() > 0,
    null, { polling: 5 });
  const loaded = Date.now() - loadStart;

  await page.keyboard.press('Shift', { delay: 50 }); // sound on, the menu untouched
  await page.waitForTimeout(options.settle * 1000);
  await takeWakeUps(page);
  const menu = await cpuShare(page, options.seconds);
  const menuWakes = await takeWakeUps(page);

  await page.keyboard.press('1', { delay: 120 });
  await page.waitForFunction(() => window.caza.state().screen === 'roundLoop');
  await page.keyboard.down('Space'); // firing all the while: flashes and tones
  await page.waitForTimeout(1000);
  await takeWakeUps(page);
  const unitsBefore = (await page.evaluate(() => window.caza.state().unit));
  const roundStart = Date.now();
  const round = await cpuShare(page, options.seconds);
  const unitsPerSecond = ((await page.evaluate(() => window.caza.state().unit)) - unitsBefore) /
    ((Date.now() - roundStart) / 1000);
  const times = await page.evaluate(() => window.presents);
  const roundWakes = await takeWakeUps(page);
  await page.keyboard.up('Space');
  if (last) {
    console.log(`load to menu: ${loaded} ms`);
    console.log(`menu: ${perSecond(menuWakes, options.seconds)}`);
    console.log(`round: ${perSecond(roundWakes, options.seconds)}; ${unitsPerSecond.toFixed(1)} ` +
      'units a second (582.6 is real time)');
    const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
    const at = (q) => gaps[Math.floor(q * (gaps.length - 1))]?.toFixed(1);
    console.log(`round pictures: ${times.length}, ms between them p5 ${at(0.05)} p50 ${at(0.5)} ` +
      `p95 ${at(0.95)} max ${at(1)}`);
    const sound = await page.evaluate(() => window.caza.soundStats());
    if (sound) {
      console.log(`sound: ${sound.changes} changes, ${sound.late} late, ${sound.corrections} ` +
        `corrections in silences, ${sound.forced} forced; card latency ` +
        `${(sound.latency * 1000).toFixed(0)} ms, ${sound.rate} Hz`);
    }
    if (screenshot) await page.screenshot({ path: screenshot });
  }
  return { page, menu: menu.chromium, round: round.chromium, menuServer: menu.server,
    roundServer: round.server };
}

// One turn of the window: the program's own shares, from scripts/window_cpu.sh's columns
// menu% and round% (with a sound server it prints that server's and the X server's too).
function measureWindow() {
  const driver = sound ? ['-a', 'pulseaudio'] : [];
  const out = execFileSync(windowCpu, ['-n', '1', '-s', String(options.seconds), ...driver,
    options.window], { encoding: 'utf8', env: { ...process.env, ...sound?.env } });
  const lines = out.trim().split('\n').map((line) => line.trim().split(/\s+/));
  const header = lines.find((words) => words[0] === 'program');
  const shares = lines[lines.length - 1];
  const column = (name) => Number(shares[header.indexOf(name)]);
  const server = (at) => (at >= 0 ? Number(shares[at]) : 0);
  return { menu: column('menu%'), round: column('round%'),
    menuServer: server(header.indexOf('sound%')),
    roundServer: server(header.lastIndexOf('sound%')) };
}

const x = options.headless ? null : await startXServer('1280x1024x24');
const sound = options.soundServer ? await startSoundServer() : null;
let serversUp = true;
const stopServers = () => {
  if (!serversUp) return;
  serversUp = false;
  x?.stop();
  sound?.stop();
};
process.on('exit', stopServers); // however the measure ends
// The other builds first, so that the last page measured, kept for the second visit, is
// SITE_FOLDER's.
const sites = [];
for (const folder of [...options.against, siteFolder]) {
  sites.push({ folder, ...(await serveFolder(folder)) });
}
const site = sites[sites.length - 1];
const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required'];
if (options.headless) args.push('--headless');
if (process.getuid() === 0) args.push('--no-sandbox');
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({ executablePath, args, headless: options.headless,
  env: { ...process.env, ...(x ? { DISPLAY: x.display } : {}), ...sound?.env } });

const results = [];
let page;
for (let run = 1; run <= options.runs; run++) {
  const last = run === options.runs;
  for (const measured of sites) {
    const lastOfAll = last && measured === site;
    if (sites.length > 1 && last) console.log(`${measured.folder}:`);
    const shown = await measurePage(browser, measured, last);
    if (!lastOfAll) await shown.page.context().close();
    page = shown.page;
    results.push({ folder: measured.folder, page: shown });
  }
  const window = options.window ? measureWindow() : null;
  for (const r of results.slice(-sites.length)) r.window = window;
}
const figure = (v) => v.toFixed(1).padStart(7);
console.log(`${options.headless ? 'headless' : 'windowed'} Chromium${options.sound ? '' : ', no sound'}, ` +
  `sound ${sound ? 'to a PulseAudio server' : "to Chromium's fake device and SDL's disk driver"}, ` +
  '% of one core:');
console.log('            page menu  page round' + (options.window ? '  window menu  window round   ratio menu  ratio round' : '') +
  (sites.length > 1 ? '  site' : ''));
for (const r of results) {
  let line = `       ${figure(r.page.menu)}      ${figure(r.page.round)}`;
  if (r.window) {
    line += `       ${figure(r.window.menu)}        ${figure(r.window.round)}      ` +
      `${figure(r.page.menu / r.window.menu)}      ${figure(r.page.round / r.window.round)}`;
  }
  if (sites.length > 1) line += `  ${r.folder}`;
  console.log(line);
}
if (sound) {
  // Not in the shares above: each sends its sound to a server of its own.
  console.log('their sound servers, % of one core:');
  for (const r of results) {
    let line = `       ${figure(r.page.menuServer)}      ${figure(r.page.roundServer)}`;
    if (r.window) {
      line += `       ${figure(r.window.menuServer)}        ${figure(r.window.roundServer)}`;
    }
    if (sites.length > 1) line += `  ${r.folder}`;
    console.log(line);
  }
}

// A second visit with the server gone: the game comes from what the service worker kept.
await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
const context = page.context();
await page.close();
for (const served of sites) served.close();
const again = await context.newPage();
const offlineStart = Date.now();
await again.goto(site.url);
await again.waitForFunction(() => window.caza?.state()?.screen === 'mainMenu' && window.caza.frames() > 0,
  null, { polling: 5 });
console.log(`second visit, offline: load to menu ${Date.now() - offlineStart} ms`);
await browser.close();
stopServers();

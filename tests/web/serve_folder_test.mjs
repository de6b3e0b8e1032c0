// SPDX-License-Identifier: GPL-3.0-or-later
// The site's server (serve_folder.mjs, what ./web.sh runs) against hostile requests and slow
// readers, on localhost: every malformed path is answered and the server goes on, nothing
// outside the site is sent however a link inside it points, and readers that stop reading
// hold neither memory nor connections for long.
//
// Usage: node serve_folder_test.mjs   (node alone: the site is a small folder of its own)
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { test } from './bounded_test.mjs';
import { mostConnections, serveFolder } from './serve_folder.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'caza-serve-test-'));
const site = join(scratch, 'site');
const secret = 'a file outside the site';
const bigSize = 8 * 1024 * 1024;
// A reader that stops reading is cut off after this long standing still.
const idleMilliseconds = 1500;
// The server as ./web.sh runs it, a program of its own, for the hostile requests; and one in
// this process with a short idle limit, for the slow readers.
let program;
let programPort;
let served;
let servedPort;

before(async () => {
  mkdirSync(join(site, 'games'), { recursive: true });
  mkdirSync(join(scratch, 'outside'));
  writeFileSync(join(scratch, 'outside', 'secret.txt'), secret);
  writeFileSync(join(site, 'index.html'), '<p>the site</p>');
  writeFileSync(join(site, 'games', 'index.html'), '<p>a game</p>');
  writeFileSync(join(site, 'big.bin'), Buffer.alloc(bigSize, 'x'));
  symlinkSync('index.html', join(site, 'same.html'));
  symlinkSync(join(scratch, 'outside', 'secret.txt'), join(site, 'out.txt'));
  symlinkSync(join(scratch, 'outside'), join(site, 'outside'));
  symlinkSync(join(scratch, 'outside', 'secret.txt'), join(site, 'same.html.br'));
  // The copy must look no older than its file, or the server passes it over for the plain
  // file whatever its link: the two were written within the file system's tick, or not.
  const later = new Date(Date.now() + 60_000);
  utimesSync(join(scratch, 'outside', 'secret.txt'), later, later);
  served = await serveFolder(site, 0, { idleMilliseconds });
  servedPort = Number(new URL(served.url).port);
  program = spawn(process.execPath, ['serve_folder.mjs', site, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const [line] = await once(program.stdout, 'data');
  programPort = Number(String(line).match(/localhost:(\d+)\//)[1]);
});

after(() => {
  program?.kill();
  served?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// `target` sent as it is, on a connection of its own: the status and the body of the answer
// (status 0 for none within a few seconds).
const ask = (port, target, headers = '') => new Promise((resolve, reject) => {
  const socket = connect(port, '127.0.0.1');
  socket.setTimeout(5000, () => socket.destroy());
  const parts = [];
  socket.on('connect', () => socket.write(`GET ${target} HTTP/1.1\r\nHost: localhost\r\n` +
    `${headers}Connection: close\r\n\r\n`));
  socket.on('data', (part) => parts.push(part));
  socket.on('error', reject);
  socket.on('close', () => {
    const answer = Buffer.concat(parts).toString('latin1');
    const status = Number(answer.match(/^HTTP\/1\.1 (\d{3})/)?.[1] || 0);
    resolve({ status, body: answer.slice(answer.indexOf('\r\n\r\n') + 4) });
  });
});

test('every hostile path is answered, nothing outside the site is sent, and the server goes on',
  async () => {
    const cases = [
      ['a lone %', '/%', 400],
      ['a % without two hex digits', '/index.html%zz', 400],
      ['an escape that is not UTF-8', '/%c0%af', 400],
      ['.. parts', '/../../etc/passwd', 400],
      ['.. parts encoded', '/%2e%2e/%2e%2e/etc/passwd', 400],
      ['an encoded slash', '/..%2f..%2fetc%2fpasswd', 400],
      ['an encoded backslash', '/..%5c..%5coutside%5csecret.txt', 400],
      ['an encoded NUL', '/index.html%00.png', 400],
      ['a NUL as it is', '/index.html\0', 400],
      ['a path too long for a file', '/' + 'a'.repeat(5000), 400],
      ['a path longer than the headers may be', '/' + 'a'.repeat(20000), 431],
      ['no path', '*', 400],
      ['an address of another host', 'http://elsewhere/index.html', 400],
      ['a file not there', '/nothing.html', 404],
      ['a folder without its index', '/outside/', 404],
      ['a link out of the site', '/out.txt', 404],
      ['a file under a folder linked out of the site', '/outside/secret.txt', 404],
      ['a compressed copy linked out of the site', '/same.html', 404, 'Accept-Encoding: br\r\n'],
      ['a link inside the site', '/same.html', 200],
      ['a folder\'s index', '/games/', 200],
      ['an escaped name', '/%69ndex.html?x=%', 200],
    ];
    for (const [name, target, status, headers] of cases) {
      const answer = await ask(programPort, target, headers);
      assert.equal(answer.status, status, name);
      assert.ok(!answer.body.includes(secret), name);
      const plain = await ask(programPort, '/');
      assert.deepEqual([plain.status, plain.body], [200, '<p>the site</p>'], `after ${name}`);
    }
    assert.equal(program.exitCode, null, 'the server still runs');
  });

// Readers that ask for the large file and never read: each holds a connection until the
// server's idle limit cuts it, and the server's memory stays far below the files' sum.
test('slow readers hold neither memory nor connections for long', async () => {
  const readers = 300;
  const rssBefore = process.memoryUsage().rss;
  const received = new Array(readers).fill(0);
  const closed = [];
  const sockets = [];
  for (let i = 0; i < readers; i++) {
    const socket = connect(servedPort, '127.0.0.1');
    socket.on('connect', () => socket.write('GET /big.bin HTTP/1.1\r\nHost: localhost\r\n\r\n'));
    // The first bytes show the connection was served; then the reader stops reading.
    socket.once('data', () => socket.pause());
    socket.on('data', (part) => { received[i] += part.length; });
    socket.on('error', () => {});
    closed.push(new Promise((resolve) => socket.on('close', resolve)));
    sockets.push(socket);
  }
  await new Promise((resolve) => setTimeout(resolve, idleMilliseconds / 2));
  const grown = process.memoryUsage().rss - rssBefore;
  const served = received.filter((bytes) => bytes > 0).length;
  assert.ok(served > 0 && served <= mostConnections, `${served} readers served at once`);
  // Each file held whole in memory would be 2.4 GB; streamed, a few slices each.
  assert.ok(grown < 200 * 1024 * 1024, `the memory grew by ${(grown / 1048576).toFixed(0)} MB`);
  // Past the idle limit the readers read again: each finds its answer cut short, and its
  // connection closed by the server.
  await new Promise((resolve) => setTimeout(resolve, idleMilliseconds * 3));
  for (const socket of sockets) socket.resume();
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error('readers still open')), idleMilliseconds * 10);
  });
  await Promise.race([Promise.all(closed), limit]).finally(() => clearTimeout(timer));
  assert.ok(received.every((bytes) => bytes < bigSize), 'every slow reader was cut off');
  const plain = await ask(servedPort, '/');
  assert.equal(plain.status, 200);
});

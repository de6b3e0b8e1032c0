// SPDX-License-Identifier: GPL-3.0-or-later
// A static file server for the page's folder on localhost. A file's precompressed copy beside
// it (FILE.br, FILE.gz) is sent instead where the browser accepts that encoding.
import { createServer } from 'node:http';
import { open, realpath, stat } from 'node:fs/promises';
import { extname, join, sep } from 'node:path';
import { pipeline } from 'node:stream/promises';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The encodings of the copies, best first.
const encodings = [['br', '.br'], ['gzip', '.gz']];

const modified = (file) => stat(file).then((s) => s.mtimeMs, () => null);

// The file to send for `file` and its encoding: a compressed copy the request accepts, if it
// is not older than the file itself.
async function chooseCopy(file, acceptEncoding) {
  // "br;q=0" refuses br.
  const accepted = new Set(acceptEncoding.split(',').map((e) => e.split(';').map((p) => p.trim()))
    .filter(([, q]) => !/^q=0(\.0*)?$/.test(q || '')).map(([name]) => name));
  const original = await modified(file);
  for (const [encoding, suffix] of encodings) {
    if (!accepted.has(encoding)) continue;
    const copy = await modified(file + suffix);
    if (copy !== null && original !== null && copy >= original) return [file + suffix, encoding];
  }
  return [file, null];
}

// What one server holds at most: a browser opens six connections to a site, its service
// worker a few more. A connection over the bound is closed as it comes.
export const mostConnections = 64;
// A connection that neither asks nor takes anything for this long is closed: a reader that
// stops reading holds its file's buffers only until then.
const idleLimit = 20_000;
// A request's headers and whole request must come within these.
const headersMilliseconds = 10_000;
const requestMilliseconds = 30_000;

// Both loopback addresses answer, so that `localhost` reaches the site whichever of them a
// client tries first (Debian's /etc/hosts names ::1 too, and node 18 takes it with no
// fallback). A machine without IPv6 has only the first.
const loopbacks = ['127.0.0.1', '::1'];

const listen = (server, port, host) => new Promise((resolve, reject) => {
  server.once('error', reject);
  server.listen(port, host, () => {
    server.off('error', reject);
    resolve(server.address().port);
  });
});

const closeServers = (servers) => {
  for (const server of servers) {
    server.close();
    server.closeAllConnections();
  }
};

// Listens on `port` on every loopback address there is (0: a port free on all of them);
// null where another program holds it on one of them.
async function listenOnLoopbacks(handler, port, idleMilliseconds) {
  const servers = [];
  let chosen = port;
  for (const host of loopbacks) {
    const server = createServer({ headersTimeout: headersMilliseconds,
      requestTimeout: requestMilliseconds }, handler);
    server.maxConnections = mostConnections;
    server.setTimeout(idleMilliseconds); // with no listener, an idle socket is destroyed
    try {
      chosen = await listen(server, chosen, host);
      servers.push(server);
    } catch (error) {
      const noSuchAddress = error.code === 'EADDRNOTAVAIL' || error.code === 'EAFNOSUPPORT';
      if (noSuchAddress && servers.length > 0) break;
      closeServers(servers);
      if (error.code === 'EADDRINUSE') return null;
      throw error;
    }
  }
  return { servers, port: chosen };
}

// The longest path asked for: no file of a site has one near it.
const longestPath = 1024;

// The path asked for in a request's target, each part decoded ("/a%20b/" gives ['a b', '']),
// or null where it is none a browser sends for a file: a bad % escape, a part that decodes
// to a slash, a backslash or a NUL, a part "." or "..", or a path too long.
export function requestedParts(target) {
  const path = target.split(/[?#]/, 1)[0];
  if (!path.startsWith('/') || path.length > longestPath) return null;
  const parts = [];
  for (const raw of path.slice(1).split('/')) {
    let part;
    try {
      part = decodeURIComponent(raw);
    } catch {
      return null; // URIError: a % not followed by two hex digits, or not UTF-8
    }
    if (/[/\\\0]/.test(part) || part === '.' || part === '..') return null;
    parts.push(part);
  }
  return parts;
}

// Whether `path` (a real path, links resolved) lies inside the folder `root` (one too).
const inside = (root, path) =>
  path === root || path.startsWith(root.endsWith(sep) ? root : root + sep);

// The open file to send for `parts` inside `root` (the folder's real path), its encoding and
// its size; null where it is not a regular file inside the site, once every link is followed.
async function openInside(root, parts, acceptEncoding) {
  // A folder's address ("games/") gives its index.html.
  const named = parts.map((p, i) => (i === parts.length - 1 && p === '' ? 'index.html' : p));
  const file = join(root, ...named);
  const [chosen, encoding] = await chooseCopy(file, acceptEncoding);
  const real = await realpath(chosen).catch(() => null);
  if (!real || !inside(root, real)) return null;
  // Only a regular file is opened: a pipe would hold the open until someone wrote to it.
  if (!(await stat(real).catch(() => null))?.isFile()) return null;
  const handle = await open(real, 'r').catch(() => null);
  const info = await handle?.stat().catch(() => null);
  if (!info?.isFile()) {
    await handle?.close();
    return null;
  }
  return { handle, encoding, size: info.size, type: types[extname(file)] };
}

function answerEmpty(response, status) {
  response.writeHead(status, { 'Content-Length': 0 });
  response.end();
}

// Serves `folder` on `port` (0: any free one); with `orNext`, a busy port gives way to the next
// free one after it. `onSent(path, bytes)` hears of every answer: the path asked for and the
// bytes of the body sent (none for a file that is not there), for the tests and measures.
// `idleMilliseconds`: how long a connection may stand still (shorter in a test).
// Files are streamed, a slice at a time as the reader takes them; no request, however
// malformed, ends the server.
export async function serveFolder(folder, port = 0,
  { orNext = false, onSent = () => {}, idleMilliseconds = idleLimit } = {}) {
  const root = await realpath(folder);
  const serve = async (request, response) => {
    const parts = requestedParts(request.url);
    if (!parts) {
      answerEmpty(response, 400);
      onSent(request.url, 0);
      return;
    }
    const path = '/' + parts.join('/');
    let found = null;
    try {
      found = await openInside(root, parts, String(request.headers['accept-encoding'] || ''));
    } catch {
      found = null;
    }
    if (!found) {
      answerEmpty(response, 404);
      onSent(path, 0);
      return;
    }
    const headers = { 'Content-Type': found.type || 'application/octet-stream',
      'Content-Length': found.size, Vary: 'Accept-Encoding' };
    if (found.encoding) headers['Content-Encoding'] = found.encoding;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      await found.handle.close();
      response.end();
      onSent(path, 0);
      return;
    }
    const body = found.handle.createReadStream();
    pipeline(body, response).then(() => onSent(path, found.size), () => {
      response.destroy(); // the reader went, or the file could not be read: the answer is cut
    });
  };
  // Whatever goes wrong with one answer ends that answer alone.
  const handler = (request, response) => serve(request, response).catch(() => response.destroy());
  let listening;
  // A port taken on one address only (port 0 too) is tried again, up to a bound.
  for (let tried = port, attempts = 0; ; attempts++) {
    listening = await listenOnLoopbacks(handler, tried, idleMilliseconds);
    if (listening) break;
    const retry = tried === 0 ? attempts < 20 : orNext && tried < 65535;
    if (!retry) throw Object.assign(new Error(`port ${tried} is in use`), { code: 'EADDRINUSE' });
    if (tried !== 0) tried++;
  }
  // Closing ends the connections a browser keeps open too: after it, nothing is served.
  return { url: `http://localhost:${listening.port}/`,
    close: () => closeServers(listening.servers) };
}

// node serve_folder.mjs FOLDER [PORT]: serves FOLDER until stopped, and says where. Without a
// PORT it takes 8080, or the first free port after it.
if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, asked] = process.argv.slice(2);
  const port = Number(asked || 8080);
  try {
    const { url } = await serveFolder(folder, port, { orNext: !asked });
    console.log(`The game is at ${url} (Ctrl+C stops the server)`);
  } catch (error) {
    const why = error.code === 'EADDRINUSE' ? `port ${port} is in use: choose another`
      : error.code === 'EACCES' ? `port ${port} is not allowed: choose another` : error.message;
    console.error(`serve_folder: ${why}`);
    process.exit(1);
  }
}

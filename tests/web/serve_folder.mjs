// SPDX-License-Identifier: GPL-3.0-or-later
// A static file server for the page's folder on localhost. A file's precompressed copy beside
// it (FILE.br, FILE.gz) is sent instead where the browser accepts that encoding.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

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
async function listenOnLoopbacks(handler, port) {
  const servers = [];
  let chosen = port;
  for (const host of loopbacks) {
    const server = createServer(handler);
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

// Serves `folder` on `port` (0: any free one); with `orNext`, a busy port gives way to the next
// free one after it. `onSent(path, bytes)` hears of every answer: the path asked for and the
// bytes of the body sent (none for a file that is not there), for the tests and measures.
export async function serveFolder(folder, port = 0, { orNext = false, onSent = () => {} } = {}) {
  const handler = async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    // A folder's address gives its index.html, so the site can live in a sub-folder.
    const file = join(folder, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const [sent, encoding] = await chooseCopy(file, request.headers['accept-encoding'] || '');
      const body = await readFile(sent);
      const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream',
        Vary: 'Accept-Encoding' };
      if (encoding) headers['Content-Encoding'] = encoding;
      response.writeHead(200, headers);
      response.end(body);
      onSent(path, body.length);
    } catch {
      response.writeHead(404);
      response.end();
      onSent(path, 0);
    }
  };
  let listening;
  // A port taken on one address only (port 0 too) is tried again, up to a bound.
  for (let tried = port, attempts = 0; ; attempts++) {
    listening = await listenOnLoopbacks(handler, tried);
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

// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's chromium as the page's tests start it.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Without a runtime folder of the session's (a test machine has none), Chromium's sound
// client makes one in /tmp and leaves it there: every browser the tests start shares one of
// their own instead, removed as they end.
if (!process.env.XDG_RUNTIME_DIR) {
  const runtime = mkdtempSync(join(tmpdir(), 'caza-runtime-'));
  process.env.XDG_RUNTIME_DIR = runtime;
  process.on('exit', () => rmSync(runtime, { recursive: true, force: true }));
}

// As root it runs only without its sandbox.
export function chromiumArguments() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

export const browserPath = () =>
  execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

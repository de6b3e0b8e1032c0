// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's chromium as the page's tests start it.
import { execFileSync } from 'node:child_process';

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

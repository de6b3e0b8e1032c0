// SPDX-License-Identifier: GPL-3.0-or-later
// A virtual X server (Xvfb) of its own, for a browser window: its DISPLAY, and how to stop it.
import { spawn } from 'node:child_process';

export async function startXServer(screen = '1024x768x24') {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    server.stdio[3].once('data', (data) => resolve(':' + String(data).trim()));
    server.once('exit', () => reject(new Error('Xvfb did not start')));
  });
  return { display, stop: () => server.kill() };
}

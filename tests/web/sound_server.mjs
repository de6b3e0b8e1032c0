// SPDX-License-Identifier: GPL-3.0-or-later
// A sound server of its own (PulseAudio with a null sink), for measures: Chromium and the
// native program then both send their sound to a server in real time, as on a player's
// desktop, rather than to fakes of unlike cost (Chromium's timer-driven fake device, SDL's
// disk driver). Null when PulseAudio is not installed.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const installed = (program) => {
  try {
    execFileSync('sh', ['-c', `command -v ${program}`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};

export async function startSoundServer() {
  if (!installed('pulseaudio')) return null;
  const folder = mkdtempSync(join(tmpdir(), 'caza-sound-'));
  const socket = join(folder, 'native');
  // Its own runtime and state folders: nothing of a desktop's own server is touched.
  const env = { ...process.env, XDG_RUNTIME_DIR: folder, HOME: folder, PULSE_SERVER: undefined };
  const server = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1',
    '--disallow-exit', '--log-target=stderr', '--load=module-null-sink sink_name=speakers',
    `--load=module-native-protocol-unix socket=${socket}`], { env, stdio: 'ignore' });
  let exited = false;
  server.once('exit', () => { exited = true; });
  for (let waited = 0; !existsSync(socket); waited += 20) {
    if (exited || waited > 10000) {
      server.kill();
      rmSync(folder, { recursive: true, force: true });
      return null;
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return {
    pid: server.pid, // to measure the server's own share
    // The environment that sends a program's sound to it.
    env: { PULSE_SERVER: `unix:${socket}` },
    stop() {
      server.kill();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

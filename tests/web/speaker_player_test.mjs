// SPDX-License-Identifier: GPL-3.0-or-later
// The page's speaker player (speaker.js, as the site has it) against a simulated sound card
// whose clock runs apart from the game's, and a game whose clock stalls: the samples made
// are those of a straight rendering of the changes, the stream's place is only ever set
// right in silences, and it stays within a few milliseconds of where each change is due.
//
// Usage: node speaker_player_test.mjs SITE_FOLDER
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from './bounded_test.mjs';
import vm from 'node:vm';

const [siteFolder] = process.argv.slice(2);
assert.ok(siteFolder, 'usage: speaker_player_test.mjs SITE_FOLDER');
vm.runInThisContext(readFileSync(join(siteFolder, 'speaker.js'), 'utf8'));
const { SpeakerPlayer } = globalThis;
const synthModule = new WebAssembly.Module(SpeakerPlayer.compile(vm.runInThisContext('speakerSynthCode')));
const newSynth = () => new WebAssembly.Instance(synthModule).exports;

const rate = 48000;
const unitSeconds = 2048 / 1193182;
const quantum = 128;
const latency = SpeakerPlayer.latencySeconds;
const tolerance = SpeakerPlayer.toleranceSeconds;

// A small pseudo-random sequence, the same at every run.
function randomFrom(seed) {
  let s = seed;
  return () => {
    s = (s * 1103515245 + 12345) % 2147483648;
    return s / 2147483648;
  };
}

// A tune of `seconds`: notes of a few units to a second, most with a rest after them, as the
// game's tone player switches the speaker (36: the silent pitch; 0: off).
function tune(seconds, random) {
  const changes = [{ unit: 0, divisor: 0 }];
  let unit = 50;
  while (unit * unitSeconds < seconds) {
    changes.push({ unit, divisor: 1000 + Math.floor(random() * 5000) });
    unit += 5 + Math.floor(random() * 300);
    if (random() < 0.8) {
      changes.push({ unit, divisor: random() < 0.5 ? 36 : 0 });
      unit += 20 + Math.floor(random() * 200);
    }
  }
  return changes;
}

// The changes rendered straight through, as the headless WAV renders them.
function straight(changes, length) {
  const synth = newSynth();
  synth.start(rate);
  const out = new Int16Array(length);
  const view = () => new Int16Array(synth.memory.buffer, synth.buffer(), synth.bufferCapacity());
  let done = 0;
  const renderTo = (end) => {
    while (done < end) {
      const n = Math.min(end - done, synth.bufferCapacity());
      synth.render(n);
      out.set(view().subarray(0, n), done);
      done += n;
    }
  };
  for (const c of changes) {
    renderTo(Math.min(length, synth.sampleOfUnit(c.unit)));
    synth.setDivisor(c.divisor);
  }
  renderTo(length);
  return out;
}

// Plays `changes` as the page does: each posted by the game up to 7 ms before its unit is
// due, reaching the audio thread up to 2 ms later; the card takes 128 frames at a time, its
// clock `ppm` parts in a million fast. The game's clock stands still for `stall` seconds
// once it reaches `stallAt` seconds. Returns what was made and played, and how far the
// sound was from its place at worst (seconds), after the first seconds and those after the
// stall.
function play(changes, { ppm, stall = 0, stallAt = Infinity, seconds }, random) {
  const dueAt = (unit) => unit * unitSeconds + (unit * unitSeconds > stallAt ? stall : 0);
  // The virtual time heard at real time t, once the latency has passed.
  const heardAt = (t) => {
    const v = t - latency;
    return v <= stallAt ? v : Math.max(stallAt, v - stall);
  };
  const player = new SpeakerPlayer(newSynth(), rate);
  // By their place on the virtual clock: a stream taken back makes its silence again.
  const made = [];
  player.onMade = (samples, from) => samples.forEach((v, i) => { made[from + i] = v; });
  const messages = changes.map((c, i) => {
    const posted = dueAt(c.unit) - random() * 0.007;
    return { arrives: posted + random() * 0.002, change: { start: i === 0, unit: c.unit,
      divisor: c.divisor } };
  }).sort((a, b) => a.arrives - b.arrives);
  const cardRate = rate * (1 + ppm * 1e-6);
  const played = new Float32Array(Math.ceil(seconds * cardRate / quantum) * quantum);
  let next = 0;
  let worst = 0;
  for (let frame = 0; frame < played.length; frame += quantum) {
    const now = frame / cardRate;
    for (; next < messages.length && messages[next].arrives <= now; next++) {
      const m = messages[next];
      player.change({ ...m.change, lead: dueAt(m.change.unit) - m.arrives });
    }
    const out = played.subarray(frame, frame + quantum);
    player.fill(out);
    const end = (frame + quantum) / cardRate;
    const settled = end > 5 && !(end > stallAt && end < stallAt + stall + 3);
    if (settled && out.some((v) => v !== 0)) {
      worst = Math.max(worst, Math.abs(player.made / rate - heardAt(end)));
    }
  }
  return { player, made: Int16Array.from(made), played: Int16Array.from(played, (v) => v * 32768),
    worst };
}

const nonZero = (samples) => samples.filter((v) => v !== 0);

test('the speaker played on a card whose clock runs apart from the game\'s', async (t) => {
  const cases = {
    'the same clock': { ppm: 0 },
    'a card 300 ppm fast': { ppm: 300 },
    'a card 300 ppm slow': { ppm: -300 },
    'a stall of the game, its clock started afresh 0.4 s later': { ppm: 50, stall: 0.4, stallAt: 40 },
  };
  for (const [name, clock] of Object.entries(cases)) {
    await t.test(name, () => {
      const seconds = 90;
      const random = randomFrom(7);
      const changes = tune(seconds - 1, random);
      const { player, made, played, worst } = play(changes, { ...clock, seconds }, random);
      // After the stall the game's changes come after the stream has run on through the
      // silence: it goes back to each one.
      assert.equal(player.stats.late, 0);
      assert.equal(player.stats.forced, 0);
      assert.ok(player.stats.corrections > 0 || clock.ppm === 0);
      assert.equal(player.stats.takenBack > 0, clock.stall > 0);
      assert.deepEqual(made, straight(changes, made.length), 'the samples made are the straight ones');
      assert.deepEqual(nonZero(played), nonZero(made).subarray(0, nonZero(played).length),
        'only silences are lengthened or shortened');
      assert.ok(worst < tolerance + 0.003, `the sound ${(worst * 1000).toFixed(1)} ms out of place`);
    });
  }
});

test('a change that comes too late: made at once in a note, and in a silence from its ' +
  'own sample; a new start begins afresh', () => {
  const player = new SpeakerPlayer(newSynth(), rate);
  const out = new Float32Array(quantum);
  player.change({ start: true, unit: 0, divisor: 0, lead: 0 });
  for (let i = 0; i < 100; i++) player.fill(out);
  const made = player.made;
  player.change({ start: false, unit: 5, divisor: 2000, lead: -0.25 });
  assert.equal(player.made, player.synth.sampleOfUnit(5), 'back to its sample');
  assert.equal(player.stats.takenBack, 1);
  assert.ok(made > player.made);
  for (let i = 0; i < 10; i++) player.fill(out);
  assert.ok(out.some((v) => v !== 0), 'the note sounds');
  const sounding = player.made;
  player.change({ start: false, unit: 10, divisor: 36, lead: -0.25 });
  assert.equal(player.made, sounding);
  assert.equal(player.stats.late, 1);
  assert.equal(player.changes[0].sample, sounding, 'made at once');
  // A new game's clock starts again from unit 0.
  player.change({ start: true, unit: 0, divisor: 0, lead: 0 });
  assert.equal(player.made, 0);
  assert.deepEqual(player.changes, [{ sample: 0, divisor: 0 }]);
});

// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker played from its changes alone, on the thread that feeds the sound card (the
// audio worklet, or the page's own for the ScriptProcessor fallback).
//
// Samples are made on the game's virtual clock, exactly as the headless WAV makes them:
// sample n stands for virtual time n / rate, each change at its own sample, through the
// synth compiled from the same C++. Only the placing of that stream on the card's clock is
// this file's own. Each change comes with how far ahead of real time its unit is (`lead`,
// from the game's pacing): the change is due on the card `lead` + latency from the frame it
// arrives at, which measures `shift`, card frame = virtual sample + shift. The measure is
// late by the message's way over, never early, so the earliest one counts; it may creep
// later slowly (the card's clock runs a little faster than the page's), and a clearly later
// one (a stall made the game's clock start afresh) is taken at once.
//
// The stream is played contiguously as long as it keeps within a few milliseconds of where
// `shift` puts it. Beyond that, it is set right where nobody hears it: in a silence, by
// holding the stream (zeros played while nothing is made) or by skipping silent samples
// (made and dropped, so the synth's state stays the WAV's). A change that comes after its
// sample was made (the game stalled while the stream ran on) takes the stream back to its
// sample if all made since was silence: the pause is longer, the notes keep their lengths.
// Only a stream far behind its place while it sounds is set right at once.
//
// Works wherever it is loaded: the worklet's scope, the page, node (for the tests).
globalThis.SpeakerPlayer = class SpeakerPlayer {
  static latencySeconds = 0.025; // for the game's lateness and the message's way over
  static creepPerSecond = 0.001; // a card clock up to 1,000 ppm faster is followed
  static jumpSeconds = 0.05; // a measure this much later: the game's clock started afresh
  static toleranceSeconds = 0.004; // out of place by more, set right in the next silence
  static forceSeconds = 0.1; // behind by more, set right at once

  // The synth's bytes as hexadecimal text (the build writes them into the page's files).
  static compile(hex) {
    const bytes = new Uint8Array(hex.length / 2);
    for (let i = 0; i < bytes.length; i++) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
    return bytes;
  }

  // `synth`: the exports of the synth module's instance, which this player owns.
  constructor(synth, rate) {
    this.synth = synth;
    this.rate = rate;
    synth.start(rate);
    this.capacity = synth.bufferCapacity();
    this.rendered = new Int16Array(synth.memory.buffer, synth.buffer(), this.capacity);
    this.frames = 0; // frames given to the card
    this.made = null; // the next sample to make; null until the first change
    this.silentFrom = null; // the first of the silent samples made last, null while sounding
    this.changes = []; // { sample, divisor }, in order, not yet made
    this.shift = 0;
    this.shiftFrame = 0; // the frame at which shift was last measured
    this.correcting = false;
    // Changes made later than their sample, or that took the stream back in a silence;
    // corrections of the stream's place in a silence, and while it sounded; frames of
    // silence added and samples of silence left out.
    this.stats = { changes: 0, late: 0, takenBack: 0, corrections: 0, forced: 0,
      heldFrames: 0, skippedFrames: 0 };
    this.onMade = null; // for tests: called with each stretch of samples made
  }

  // The speaker changed at `unit` to `divisor` (0 = off), `lead` seconds ahead of real
  // time. `start`: a game's first change, its units counted from an origin of their own.
  change({ start, unit, divisor, lead }) {
    const sample = this.synth.sampleOfUnit(unit);
    const shift = this.frames + (lead + SpeakerPlayer.latencySeconds) * this.rate - sample;
    this.stats.changes++;
    if (start || this.made === null) {
      this.made = sample;
      this.silentFrom = null;
      this.changes = [];
      this.shift = shift;
    } else {
      const crept = this.shift + SpeakerPlayer.creepPerSecond * (this.frames - this.shiftFrame);
      const jump = SpeakerPlayer.jumpSeconds * this.rate;
      this.shift = shift > this.shift + jump ? shift : Math.min(shift, crept);
    }
    this.shiftFrame = this.frames;
    let at = sample;
    if (this.changes.length) {
      at = Math.max(sample, this.changes[this.changes.length - 1].sample);
    } else if (sample < this.made && this.silentFrom !== null) {
      this.made = Math.max(sample, this.silentFrom);
      this.stats.takenBack++;
    }
    at = Math.max(at, this.made);
    if (at > sample) this.stats.late++;
    this.changes.push({ sample: at, divisor });
  }

  // Fills `out` (floats, one channel) with the next frames for the card.
  fill(out) {
    if (this.made === null) {
      out.fill(0);
      this.frames += out.length;
      return;
    }
    let at = 0;
    const error = this.made - (this.frames - this.shift); // > 0: ahead of its place
    const far = error < -SpeakerPlayer.forceSeconds * this.rate;
    // A correction begun goes on to the right place in the silences that follow.
    const limit = this.correcting ? 1 : SpeakerPlayer.toleranceSeconds * this.rate;
    const correct = far || (this.quiet() && Math.abs(error) >= limit);
    if (correct && !this.correcting) this.stats[far ? 'forced' : 'corrections']++;
    this.correcting = correct;
    if (correct && error > 0) {
      at = Math.min(out.length, Math.round(error));
      out.fill(0, 0, at);
      this.stats.heldFrames += at;
    } else if (correct) {
      // Skipped up to the next change at most while silent: no note is lost. A long way
      // behind, a second at a time, so that no quantum takes long to make.
      let skip = Math.min(Math.round(-error), this.rate);
      if (!far && this.changes.length) skip = Math.min(skip, this.changes[0].sample - this.made);
      this.make(skip, null, 0);
      this.stats.skippedFrames += skip;
    }
    this.make(out.length - at, out, at);
    this.frames += out.length;
  }

  // Nothing sounds, and the last quantum's worth of samples made was silent.
  quiet() {
    return this.silentFrom !== null && this.made - this.silentFrom >= 128;
  }

  // Makes the next `count` samples, into `out` from `at` (floats) or dropped.
  make(count, out, at) {
    const end = this.made + count;
    while (this.made < end) {
      while (this.changes.length && this.changes[0].sample <= this.made) {
        this.synth.setDivisor(this.changes.shift().divisor);
      }
      let n = Math.min(end - this.made, this.capacity);
      if (this.changes.length) n = Math.min(n, this.changes[0].sample - this.made);
      this.synth.render(n);
      const made = this.rendered.subarray(0, n);
      if (this.onMade) this.onMade(made, this.made);
      let lastSound = -1;
      for (let i = 0; i < n; i++) {
        if (made[i] !== 0) lastSound = i;
        if (out) out[at + i] = made[i] / 32768;
      }
      if (!this.synth.silent()) this.silentFrom = null;
      else if (lastSound >= 0 || this.silentFrom === null) this.silentFrom = this.made + lastSound + 1;
      at += n;
      this.made += n;
    }
  }
};

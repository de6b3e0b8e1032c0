// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's samples between the game and the sound card: the game hands over what it has
// made at each of its sleeps, the card takes 128 at a time. Playing starts once a small
// reserve is in hand, so the game's uneven rhythm is never heard; a queue that runs dry is
// quiet until the reserve is built again, and one that grows too long (the card's clock runs
// slower than the page's) drops its oldest samples.
// Loaded both by the page (for the ScriptProcessor fallback) and by the audio worklet.
globalThis.SampleQueue = class SampleQueue {
  constructor(sampleRate) {
    this.reserve = Math.round(sampleRate * 0.025);
    this.longest = Math.round(sampleRate * 0.15);
    this.chunks = [];
    this.offset = 0; // samples already taken from chunks[0]
    this.queued = 0;
    this.playing = false;
    this.underruns = 0;
  }

  push(samples) {
    this.chunks.push(samples);
    this.queued += samples.length;
    if (this.queued > this.longest) this.skip(this.queued - this.reserve);
  }

  skip(count) {
    while (count > 0 && this.chunks.length) {
      const left = this.chunks[0].length - this.offset;
      const n = Math.min(left, count);
      this.offset += n;
      this.queued -= n;
      count -= n;
      if (this.offset === this.chunks[0].length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
  }

  // Fills `out` (floats) with the next samples, or silence.
  fill(out) {
    let i = 0;
    if (!this.playing && this.queued >= this.reserve) this.playing = true;
    while (this.playing && i < out.length) {
      if (!this.chunks.length) {
        this.playing = false;
        this.underruns++;
        break;
      }
      const chunk = this.chunks[0];
      const n = Math.min(chunk.length - this.offset, out.length - i);
      for (let k = 0; k < n; k++) out[i + k] = chunk[this.offset + k] / 32768;
      i += n;
      this.offset += n;
      this.queued -= n;
      if (this.offset === chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    out.fill(0, i);
  }
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker on the browser's audio thread: plays the samples the game posts.
class SpeakerProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = new SampleQueue(sampleRate);
    this.port.onmessage = (e) => {
      if (e.data === 'stats') {
        this.port.postMessage({ underruns: this.queue.underruns, queued: this.queue.queued });
      } else {
        this.queue.push(e.data);
      }
    };
  }

  process(inputs, outputs) {
    this.queue.fill(outputs[0][0]);
    return true;
  }
}
registerProcessor('speaker', SpeakerProcessor);

// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker on the browser's audio thread: the game posts only the speaker's changes, and
// the samples are made here, by the synth module, as the card asks for them. The synth's
// bytes and SpeakerPlayer come before this in the same file (the build joins them).
// processorOptions.changes: changes known from the start (a whole run rendered offline).
if (globalThis.AudioWorkletProcessor) {
  const synthModule = new WebAssembly.Module(SpeakerPlayer.compile(speakerSynthCode));

  class SpeakerProcessor extends AudioWorkletProcessor {
    constructor(options) {
      super();
      this.player = new SpeakerPlayer(new WebAssembly.Instance(synthModule).exports, sampleRate);
      for (const change of options.processorOptions?.changes || []) this.player.change(change);
      this.port.onmessage = (e) => {
        if (e.data === 'stats') this.port.postMessage(this.player.stats);
        else for (const change of e.data) this.player.change(change);
      };
    }

    process(inputs, outputs) {
      this.player.fill(outputs[0][0]);
      return true;
    }
  }
  registerProcessor('speaker', SpeakerProcessor);
}

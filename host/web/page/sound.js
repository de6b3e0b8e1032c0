// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the sound: the audio context, started at the first key, and the
// speaker's changes passed on to the player on the audio thread (speaker.js). Nothing here
// runs by a timer: the changes the game makes in one wake are posted together as it sleeps
// again, and the audio thread makes the samples itself.
'use strict';
globalThis.cazaSound = (() => {
  const sound = { context: null, node: null, send: null, stats: null, starting: null, changes: 0,
    kept: null, gain: null, level: 1, waking: null, batch: null };

  // Loads speaker.js on the page itself (for the ScriptProcessor fallback).
  function loadScript(source) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = source;
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + source));
      document.head.appendChild(script);
    });
  }

  async function setUp() {
    // About fifteen milliseconds of samples to each wake of the card, not the shortest the
    // browser offers (ten): its audio threads then wake under sixty times a second, not a
    // hundred, which takes a third or more off their share. The sound comes about twenty
    // milliseconds later for it (the browser's own queue to the card grows with the wake).
    const context = new AudioContext({ latencyHint: 0.015 });
    sound.waking = context;  // until it runs (a touch may let it start only as it lifts)
    // The options' volume and mute, after the speaker: the samples stay the game's own.
    const gain = context.createGain();
    gain.gain.value = sound.level;
    gain.connect(context.destination);
    sound.gain = gain;
    if (context.audioWorklet) {
      await context.audioWorklet.addModule('speaker.js');
      const node = new AudioWorkletNode(context, 'speaker', {
        numberOfInputs: 0, outputChannelCount: [1],
      });
      node.connect(gain);
      sound.node = node;
      // A wake's changes go over in one message, when the program sleeps again.
      sound.send = (change) => {
        if (!sound.batch) {
          sound.batch = [];
          queueMicrotask(() => {
            node.port.postMessage(sound.batch);
            sound.batch = null;
          });
        }
        sound.batch.push(change);
      };
      sound.stats = () => new Promise((resolve) => {
        node.port.onmessage = (e) => resolve(e.data);
        node.port.postMessage('stats');
      });
    } else {
      // Without a worklet (a page served over plain http from another machine), the player
      // runs on the page's own thread.
      if (!globalThis.SpeakerPlayer) await loadScript('speaker.js');
      const synth = await WebAssembly.instantiate(SpeakerPlayer.compile(speakerSynthCode));
      const player = new SpeakerPlayer(synth.instance.exports, context.sampleRate);
      const node = context.createScriptProcessor(1024, 0, 1);
      node.onaudioprocess = (e) => player.fill(e.outputBuffer.getChannelData(0));
      node.connect(gain);
      sound.node = node;
      sound.send = (change) => player.change(change);
      sound.stats = () => Promise.resolve({ ...player.stats });
    }
    if (context.state !== 'running') await context.resume();
    sound.context = context;
    sound.waking = null;
  }

  // Starts the sound once, then calls `started(sampleRate)`; a start that fails (no sound
  // device) is tried again at the next call.
  function start(started) {
    if (!sound.starting) {
      sound.starting = setUp().then(() => started(sound.context.sampleRate), (error) => {
        console.warn('no sound: ' + error.message);
        sound.starting = null;
      });
    }
  }

  return {
    // Starts the sound soon, as start() does. Opening the audio device stalls the page for
    // tens of milliseconds: a key starts it only after its event has gone to the game, in a
    // task of its own.
    startSoon(started) {
      if (!sound.starting) setTimeout(() => start(started), 0);
    },
    // A touch lets the browser start sound only as the finger lifts: a start the touch itself
    // asked for goes on then.
    wake() {
      if (sound.waking) sound.waking.resume().catch(() => {});
    },
    rate: () => (sound.context ? sound.context.sampleRate : 0),
    // The speaker changed at `unit` to `divisor` (0 = off), `lead` seconds ahead of real time;
    // `start`: the first change of a game, or of its sound.
    change(start, unit, divisor, lead) {
      sound.changes++;
      if (sound.kept) sound.kept.push({ start, unit, divisor });
      if (sound.send) sound.send({ start, unit, divisor, lead });
    },
    // The options' level, 0 (muted) to 1 (the speaker's full level).
    setLevel(level) {
      sound.level = level;
      if (sound.gain) sound.gain.gain.value = level;
    },
    // The tab hidden or shown: the sound stops with the game's clock.
    setHidden(hidden) {
      if (!sound.context) return;
      if (hidden) sound.context.suspend();
      else sound.context.resume();
    },

    // For tests and measures: the changes posted so far; from now on, every change kept
    // (`keep`) and the list of those kept; how the player fares (a Promise), with the card's
    // rate and latency.
    changes: () => sound.changes,
    keep() {
      sound.kept = [];
    },
    kept: () => sound.kept,
    stats: async () => {
      if (!sound.stats) return null;
      const context = sound.context;
      return { ...(await sound.stats()), rate: context.sampleRate,
        latency: (context.baseLatency || 0) + (context.outputLatency || 0) };
    },
  };
})();

// SPDX-License-Identifier: GPL-3.0-or-later
// The records and keys the page keeps (caza.saved, in the local storage), changed by one tab
// at a time. Every tab of the site shares the local storage, but each reads a copy of its
// own that another tab's writes reach a moment later: a tab that takes the lock on the text
// (the Web Locks API) just after another let it go may still read the text from before, and
// write over what the other kept. So the text each tab writes under the lock goes to
// IndexedDB too, whose reads are the browser's own, numbered: the local storage holds the
// number beside the text, and a tab whose copy is behind takes IndexedDB's text instead.
//
// Without the lock (a page served over plain http from another computer has none, and a tab
// that is leaving cannot wait for it) the local storage alone is read and written.
'use strict';
const cazaKeptText = (() => {
  const textKey = 'caza.saved';
  const generationKey = 'caza.saved.generation';
  // While this tab holds the lock: the freshest text known (`text`, null for none, and its
  // `generation`), whether it was written, and how to let the lock go.
  let held = null;

  function localGeneration() {
    try {
      return Number(localStorage.getItem(generationKey)) || 0;
    } catch {
      return 0;
    }
  }

  // Runs `use(store)` in a transaction on IndexedDB's copy: the result of the request it
  // returns, or null where IndexedDB is missing or fails (the local storage alone counts then).
  function inCopies(mode, use) {
    return new Promise((resolve) => {
      if (!('indexedDB' in self)) return resolve(null);
      const opening = indexedDB.open('caza', 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore('kept');
      opening.onerror = opening.onblocked = () => resolve(null);
      opening.onsuccess = () => {
        const base = opening.result;
        const done = (result) => {
          base.close();
          resolve(result);
        };
        try {
          const transaction = base.transaction('kept', mode);
          const request = use(transaction.objectStore('kept'));
          transaction.oncomplete = () => done(request.result ?? null);
          transaction.onabort = () => done(null);
        } catch {
          done(null);
        }
      };
    });
  }

  // Calls `locked` once this tab holds the lock that all the site's tabs share (at once where
  // the browser has none), until release().
  function lock(locked) {
    let called = false;
    const once = () => {
      if (!called) locked();
      called = true;
    };
    if (!navigator.locks) return once();
    navigator.locks.request(textKey, async () => {
      const copy = await inCopies('readonly', (store) => store.get(textKey));
      const generation = localGeneration();
      const behind = copy !== null && copy.generation > generation;
      return new Promise((release) => {
        held = { text: behind ? copy.text : undefined, generation: behind ? copy.generation
          : generation, written: false, release };
        once();
      });
    }).catch(once);
  }

  // Lets the lock go, once what was written under it is in IndexedDB.
  function release() {
    const holding = held;
    held = null;
    if (!holding) return;
    if (!holding.written) return holding.release();
    const copy = { text: holding.text, generation: holding.generation };
    inCopies('readwrite', (store) => store.put(copy, textKey)).then(holding.release);
  }

  // The kept text, null for none; like the local storage, it throws where that is not allowed.
  function load() {
    if (held && held.text !== undefined) return held.text;
    return localStorage.getItem(textKey);
  }

  // Keeps `text` (null: none); throws as the local storage does when it is full or closed.
  function store(text) {
    if (text === null) localStorage.removeItem(textKey);
    else localStorage.setItem(textKey, text);
    if (!held) return;
    held.generation++;
    held.text = text;
    held.written = true;
    try {
      localStorage.setItem(generationKey, String(held.generation));
    } catch {
      // No room for the number: this tab's copy reads as behind, and IndexedDB's text is taken.
    }
  }

  // `copies` is IndexedDB's store of the page, for what else the page keeps there.
  return { lock, release, load, store, copies: inCopies };
})();

// SPDX-License-Identifier: GPL-3.0-or-later
// The championship being played, kept in IndexedDB as it goes: its recording from the game's
// start, written again every second while one is in play and as the tab is hidden (a phone
// discards a tab in the background without a word), and cleared when the menu comes back.
// When the page opens again with one kept, a line offers to go on with it or to start
// afresh; until the player has chosen, nothing kept is touched.
'use strict';
const cazaKeptChampionship = (() => {
  const key = 'caza.championship';
  const offerLine = document.getElementById('resume-offer');
  const goOnButton = document.getElementById('resume-go-on');
  const afreshButton = document.getElementById('resume-afresh');
  let keeping = false;
  let lastKept = null; // the text last written ('' for none), so an unchanged one is not again

  // A Promise that settles once it is written.
  function keepNow() {
    const program = window.Module;
    if (!keeping || !program || !program._caza_web_championship_in_play) return Promise.resolve();
    const text = program._caza_web_championship_in_play()
      ? program.UTF8ToString(program._caza_web_recording()) : '';
    if (text === lastKept) return Promise.resolve();
    lastKept = text;
    return cazaKeptText.copies('readwrite',
      (store) => (text ? store.put(text, key) : store.delete(key)));
  }

  // What is kept now ('' for none), for the tests.
  const kept = () => cazaKeptText.copies('readonly', (store) => store.get(key)).then((t) => t || '');

  function startKeeping() {
    if (keeping) return;
    keeping = true;
    setInterval(keepNow, 1000);
    document.addEventListener('visibilitychange', keepNow);
    addEventListener('pagehide', keepNow);
  }

  // Once the program runs: `goOn(text)` plays the kept one on, a Promise that settles once it
  // has caught up; keeping starts after that, or at once without one.
  async function offer(goOn) {
    const text = await cazaKeptText.copies('readonly', (store) => store.get(key));
    if (!text) return startKeeping();
    offerLine.hidden = false;
    return new Promise((resolve) => {
      goOnButton.onclick = async () => {
        offerLine.hidden = true;
        const result = await goOn(text);
        startKeeping();
        resolve(result);
      };
      afreshButton.onclick = () => {
        offerLine.hidden = true;
        document.getElementById('canvas').focus();
        cazaKeptText.copies('readwrite', (store) => store.delete(key)).then(startKeeping);
        resolve(null);
      };
    });
  }

  return { offer, keepNow, kept };
})();

// SPDX-License-Identifier: GPL-3.0-or-later
// The game kept for play with no network (service_worker.js), and one line on the page when a
// new version has been fetched: it takes effect the next time the game starts.
//
// The page calls cazaOffline.keep() once the game runs: by then the visit has fetched the
// program and its data files, and the worker takes them from the browser's cache instead of
// fetching them all a second time.
'use strict';
const cazaOffline = (() => {
  function keep() {
    // Only a page served over https, or from this computer, may keep itself (not file://).
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    const line = document.getElementById('update');
    const tell = () => {
      line.textContent = 'A new version is ready: it takes effect the next time the game starts.';
    };
    // A worker that waits while another runs the page is a new version.
    const told = (worker) => {
      if (worker && navigator.serviceWorker.controller) tell();
    };
    const watch = (worker) => worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed') told(worker);
    });
    navigator.serviceWorker.register('service_worker.js').then((registration) => {
      // The visit's own look for a new version may have begun before the game ran.
      told(registration.waiting);
      watch(registration.installing);
      registration.addEventListener('updatefound', () => watch(registration.installing));
    }, (error) => {
      // The game plays on; it only needs the network next time.
      console.warn(`The game is not kept for play offline: ${error.message}`);
    });
  }
  return { keep };
})();

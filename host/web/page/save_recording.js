// SPDX-License-Identifier: GPL-3.0-or-later
// The "Save a recording" button: the game being played (ended where it has got to), or else
// the last one, as a file that the desktop's caza --replay plays, every check holding.
'use strict';
(() => {
  const button = document.getElementById('save-recording');
  const notice = document.getElementById('notice');

  // caza-2026-12-25-0130.caza, from the local time.
  function fileName(now) {
    const two = (n) => String(n).padStart(2, '0');
    return `caza-${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}-` +
      `${two(now.getHours())}${two(now.getMinutes())}.caza`;
  }

  button.addEventListener('click', () => {
    const program = window.Module;
    const text = program && program._caza_web_recording
      ? program.UTF8ToString(program._caza_web_recording()) : '';
    document.getElementById('canvas').focus();
    if (!text) {
      notice.textContent = 'No game has been played yet: there is nothing to record.';
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = fileName(new Date());
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });
})();

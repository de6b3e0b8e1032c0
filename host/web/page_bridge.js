// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of every call the program makes to it (page_bridge.h declares them), linked
// into caza.js as emscripten's --js-library: each takes its arguments out of the program's
// memory and calls the method of Module.cazaPage (page/page.js) named after it.
mergeInto(LibraryManager.library, {
  caza_page_present: function (rgba, width, height, firstRow, rows) {
    Module.cazaPage.present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * rows * 4),
      width, height, firstRow, rows);
  },
  caza_page_speaker: function (start, unit, divisor, lead) {
    Module.cazaPage.speaker(start !== 0, unit, divisor, lead);
  },
  caza_page_sound_rate: function () {
    return Module.cazaPage.soundRate();
  },
  caza_page_hidden: function () {
    return Module.cazaPage.hidden() ? 1 : 0;
  },
  caza_page_hold_at_unit: function () {
    return Module.cazaPage.holdAtUnit();
  },
  // A text of the page's as a C string the program frees.
  $cazaTextCopy__deps: ['malloc'],
  $cazaTextCopy: function (text) {
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  },
  caza_page_load_saved__deps: ['$cazaTextCopy'],
  caza_page_load_saved: function () {
    return cazaTextCopy(Module.cazaPage.loadSaved());
  },
  caza_page_store_saved: function (text) {
    return Module.cazaPage.storeSaved(UTF8ToString(text)) ? 1 : 0;
  },
  caza_page_saved_damaged: function (fault) {
    Module.cazaPage.savedDamaged(UTF8ToString(fault));
  },
  // The program's stack is set aside (ASYNCIFY) until the lock is held.
  caza_page_lock_saved__deps: ['$Asyncify'],
  caza_page_lock_saved: function () {
    Asyncify.handleSleep((wakeUp) => Module.cazaPage.lockSaved(wakeUp));
  },
  caza_page_unlock_saved: function () {
    Module.cazaPage.unlockSaved();
  },
  caza_page_pads_read: function (reading, size) {
    return Module.cazaPage.padsRead(HEAP32.subarray(reading >> 2, (reading >> 2) + size)) ? 1 : 0;
  },
  caza_page_load_settings__deps: ['$cazaTextCopy'],
  caza_page_load_settings: function () {
    return cazaTextCopy(Module.cazaPage.loadSettings());
  },
  caza_page_store_settings: function (text) {
    return Module.cazaPage.storeSettings(UTF8ToString(text)) ? 1 : 0;
  },
  caza_page_is_fullscreen: function () {
    return Module.cazaPage.isFullscreen() ? 1 : 0;
  },
  caza_page_screenshot__deps: ['$cazaTextCopy'],
  caza_page_screenshot: function (rgba, width, height) {
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    return cazaTextCopy(Module.cazaPage.screenshot(pixels, width, height));
  },
  caza_page_show_as: function (scaling, look) {
    Module.cazaPage.showAs(UTF8ToString(scaling), UTF8ToString(look));
  },
  caza_page_fullscreen: function (on) {
    Module.cazaPage.fullscreen(on !== 0);
  },
  caza_page_sound_level: function (percent) {
    Module.cazaPage.soundLevel(percent);
  },
  caza_page_touch_view: function (view) {
    Module.cazaPage.touchView(JSON.parse(UTF8ToString(view)));
  },
  caza_page_paused: function (paused) {
    Module.cazaPage.paused(paused !== 0);
  },
  caza_page_replay_started: function (fullSpeed) {
    Module.cazaPage.replayStarted(fullSpeed !== 0);
  },
  caza_page_replay_pace: function (paused, speed) {
    Module.cazaPage.replayPace(paused !== 0, speed);
  },
  caza_page_replay_ended: function (result) {
    Module.cazaPage.replayEnded(JSON.parse(UTF8ToString(result)));
  },
  caza_page_failed: function (message) {
    Module.cazaPage.failed(UTF8ToString(message));
  },
  caza_page_ended: function () {
    Module.cazaPage.ended();
  },
  // The program's stack is set aside (ASYNCIFY) until the page calls `wakeUp`.
  caza_page_sleep__deps: ['$Asyncify'],
  caza_page_sleep: function (milliseconds) {
    Asyncify.handleSleep((wakeUp) => Module.cazaPage.sleep(milliseconds, wakeUp));
  },
});

// SPDX-License-Identifier: GPL-3.0-or-later
// Every call between the program and the page, declared here once.
//
// The program calls the page through the caza_page_* functions: page_bridge.js, linked in as
// emscripten's --js-library, holds the page's side of each (how its arguments cross), which
// calls the method of Module.cazaPage (page/page.js) named as it is, in camelCase
// (caza_page_replay_ended: replayEnded). The page calls the program through the caza_web_*
// functions marked CAZA_PAGE_EXPORT, as Module._caza_web_*; the build exports every one of
// them from this list. tests/web/bridge_test.mjs checks that the three files agree.
//
// A new call to the page: its declaration below, its side in page_bridge.js (the body an
// EM_JS would hold, calling Module.cazaPage.NAME), and NAME a method of page.js's `page`. A
// new call from the page: its declaration below with CAZA_PAGE_EXPORT, defined in a .cpp,
// called in page.js through toProgram (which wakes the sleeping program).
#pragma once

#include <cstdint>

// Marks a function the page calls: the build exports each one so marked, by its name.
#define CAZA_PAGE_EXPORT

extern "C" {

// ---- the program calls the page ----------------------------------------------------------

// Rows [firstRow, firstRow + rows) of the picture, `width` x `height` pixels in all: RGBA,
// row after row from `rgba`. A picture of another size comes whole.
void caza_page_present(const uint8_t* rgba, int width, int height, int firstRow, int rows);
// The speaker changed at `unit` to `divisor` (0 = off), `lead` seconds ahead of real time;
// `start`: its first change for the page's audio, the units from an origin of their own.
void caza_page_speaker(int start, double unit, int divisor, double lead);
// The sample rate of sound started before the program was, 0 if none.
int caza_page_sound_rate();
// Whether the tab is hidden as a game starts (later changes come as caza_web_set_hidden).
int caza_page_hidden();
// The page's ?holdAt=UNIT: the clock stops at that unit (for tests), -1 for never.
double caza_page_hold_at_unit();
// What the browser keeps across visits ("" for none), in a buffer the caller frees.
char* caza_page_load_saved();
// Keeps `text`; 0 if the browser did not (its storage full or not allowed).
int caza_page_store_saved(const char* text);
// The kept text is damaged: `fault` says where.
void caza_page_saved_damaged(const char* fault);
// Hands the thread to the page until this tab holds the lock on the kept text that every tab
// of the site shares (at once where the browser has no such locks).
void caza_page_lock_saved();
// Lets that lock go.
void caza_page_unlock_saved();
// The pads the page has, together, into `reading` (`size` numbers: page/gamepad.js says
// which); 0 if there is none.
int caza_page_pads_read(int32_t* reading, int size);
// The options' settings the browser keeps ("" for none), in a buffer the caller frees.
char* caza_page_load_settings();
// Keeps the options' settings `text`; 0 if the browser did not.
int caza_page_store_settings(const char* text);
// The picture shown with the scaling (sharp, exact, fill) and the look (plain, crt) named,
// as the settings name them: from the start, and again whenever the options change either.
void caza_page_show_as(const char* scaling, const char* look);
// Full screen asked for (1) or left (0), inside the key's event that asked.
void caza_page_fullscreen(int on);
// Whether the page is in full screen now (1) or not (0): the browser leaves it on its own.
int caza_page_is_fullscreen();
// The screen as a picture, `width` x `height` RGBA pixels from `rgba`, offered as a file to
// download; its name, in a buffer the caller frees.
char* caza_page_screenshot(const uint8_t* rgba, int width, int height);
// The options' sound level, 0 (muted) to 100 (the speaker's full level).
void caza_page_sound_level(int percent);
// What the touch controls need of the game at this step (its screen, the sight, the pause,
// each control's key), as JSON.
void caza_page_touch_view(const char* view);
// The game's own pause began (1) or ended (0).
void caza_page_paused(int paused);
void caza_page_replay_started(int fullSpeed);
// A replay watched in real time runs at `speed` (1, 2, 4...) or is `paused` (1): from its
// start, and whenever the viewer changes either.
void caza_page_replay_pace(int paused, int speed);
// How a replay ended, or why it was refused, as JSON; its "id" is the one it was asked with.
void caza_page_replay_ended(const char* result);
// The program cannot run: `message` says why.
void caza_page_failed(const char* message);
// The player has ended the game.
void caza_page_ended();
// Hands the thread to the page for `milliseconds` (a negative number: until the page wakes
// the program), or until the page wakes it sooner, as it does after each of its calls.
void caza_page_sleep(double milliseconds);

// ---- the page calls the program ----------------------------------------------------------

// A key event: the key's KeyboardEvent.code, with Alt held (1) or not, for a press the
// character it types (a code point, 0 for none), and when it happened (`milliseconds` on
// performance.now()'s clock). Every key comes, the host's too: their actions are the
// program's, as in the window.
CAZA_PAGE_EXPORT void caza_web_key(const char* code, int pressed, int repeat, int alt, int typed,
                                   double milliseconds);
// The page's button: the options open, or close.
CAZA_PAGE_EXPORT void caza_web_options();
// The page's sound runs at `sampleRate` from now on.
CAZA_PAGE_EXPORT void caza_web_sound_started(int sampleRate);
// The tab was hidden (1) or shown again (0).
CAZA_PAGE_EXPORT void caza_web_set_hidden(int hidden);
// The canvas lost its picture: all of it is drawn again.
CAZA_PAGE_EXPORT void caza_web_redraw();
// The place for the picture, `pictureW` x `pictureH` pixels, in an output of `outputW` x
// `outputH` device pixels with the scaling named (caza_page_show_as's): x, y, w, h into
// `place`.
CAZA_PAGE_EXPORT void caza_web_place_picture(const char* scaling, int pictureW, int pictureH,
                                             int outputW, int outputH, int* place);
// The look over the picture (caza_page_show_as's names): the page lays it out at the shown
// size through caza_web_look_lay_out while it is not plain.
CAZA_PAGE_EXPORT void caza_web_look_choose(const char* scaling, const char* look);
// Rows [firstRow, firstRow + rows) of the picture as caza_page_present sent them (rows 0:
// the picture as it was), laid out with the look at `shownW` x `shownH` device pixels: the
// shown picture as RGBA into `pixels`, and the bands of shown rows that changed: their
// count, then the first row and the number of rows of each.
CAZA_PAGE_EXPORT const int32_t* caza_web_look_lay_out(const uint8_t* rgba, int width, int height,
                                                      int firstRow, int rows, int shownW,
                                                      int shownH, const uint8_t** pixels);
// The game's state as the headless snapshots write it (NAME.json), "" before the game runs.
CAZA_PAGE_EXPORT const char* caza_web_state();
// The state hash as a recording's checks write it (16 hex digits), "" before the game runs.
CAZA_PAGE_EXPORT const char* caza_web_state_hash();
// Plays the recording `text` of `size` bytes (a --record file as it is) from the start of a
// fresh game, in real time with picture and sound, or with `fullSpeed` as fast as it goes.
// It is read through first, at the program's next step: only once every check holds does the
// game in progress end for it. The page hears how it ended, or why it was refused, through
// caza_page_replay_ended, the answer carrying `id`.
CAZA_PAGE_EXPORT void caza_web_replay(const char* text, int size, int fullSpeed, int id);
// Goes on with the championship the page kept (the recording `text` of `size` bytes, as it
// was when the tab went): it is read through as a replay is, then replayed at full speed to
// where it stopped, and from there the game is the player's, under the options until they
// close. caza_page_replay_ended tells the page, the answer carrying `id`, with `resumed`.
CAZA_PAGE_EXPORT void caza_web_resume(const char* text, int size, int id);
// 1 while a championship is in play (from its start to the menu's return), else 0: the page
// keeps its recording only then.
CAZA_PAGE_EXPORT int caza_web_championship_in_play();
// The page's buttons for a replay watched in real time, in ReplayControl's order: pause or go
// on (0), 1x (1), 2x (2), 4x (3), end it (4).
CAZA_PAGE_EXPORT void caza_web_replay_control(int control);
// After the game has ended: a new one starts, with the records and keys kept in the browser.
CAZA_PAGE_EXPORT void caza_web_play_again();
// The tab is closed or left for another page while the game runs: what the screen running
// has settled is kept now, as when the program ends.
CAZA_PAGE_EXPORT void caza_web_leaving();
// The game being played, or the last one, as a recording's text ("" for none yet).
CAZA_PAGE_EXPORT const char* caza_web_recording();

}  // extern "C"

// SPDX-License-Identifier: GPL-3.0-or-later
// The music service: single tones and music strings for the speaker's tone queue, and the
// title tune that plays while the main menu waits.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

struct Game;

// The music state, one for the whole program, kept from one string to the next.
struct MusicState {
  int16_t octave = 4;
  int16_t length = 4;        // a note lasts 1/length of a whole note
  int16_t tempo = 120;       // quarter notes per minute
  int16_t wholeNote = 1165;  // units: 139825 / tempo
  bool background = false;
  int16_t titleReadPosition = 0;  // index into the title tune of the next string read

  // Every member by its name in the state, for snapshots and anything else that walks it
  // (frame/game_state.h fails to build if a member is left out).
  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("octave", octave);
    visit("length", length);
    visit("tempo", tempo);
    visit("wholeNote", wholeNote);
    visit("background", background);
    // Shown counted from 1: the position in the tune of the next string read.
    visit("titleReadPosition", titleReadPosition + 1);
  }
};

// One entry of `frequency` Hz lasting `ticks` system ticks (rounded to whole units, halves
// to even, at least one), with no silent tail. Waits only while 32 entries wait.
void queueTone(Game& game, double frequency, double ticks);
// Parses a music string and queues one entry per note or rest.
void playMusic(Game& game, std::string_view music);
int queuedTones(const Game& game);
// Waits until no entry waits in the queue (the last one may still be sounding).
void waitMusicEnd(Game& game);

void restartTitleTune(Game& game);
// Queues the next string of the title tune, starting again from its header after the last.
void playTitleStep(Game& game);

}  // namespace game

// SPDX-License-Identifier: GPL-3.0-or-later
// The game's state: plain data owned by one Game object, each subsystem a small struct
// holding the variables under their own names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "championship/championship_state.h"
#include "frame/music.h"
#include "frame/random_source.h"
#include "frame/records.h"
#include "host/machine/machine.h"
#include "round/round_state.h"
#include "targets/target_state.h"

namespace game {

// The screens hand over to each other by returning the next one to enter. Each one's name
// and function are in the screen table (frame/screen_loop.cpp), in this order.
enum class Screen : uint8_t {
  StartUp,
  MainMenu,
  StartChampionship,
  StartRound,
  RoundLoop,
  ShowRoundResults,
  JudgeRound,
  ChampionshipWon,
  EndChampionship,
  RecordEntry,
  RedefineKeys,
  Instructions,
  RecordTable,
  ShutDown,
  Exit,  // the program ends
};

struct Controls {
  // Bank offset of the key-down table; key s's entry is at keyTableBase + s.
  uint16_t keyTableBase = 0;
  // The key address table, control keys 1..6 ("ARRIBA", "ABAJO", "IZQUIERDA", "DERECHA",
  // "DISPARO", "PAUSA") at indices 0..5: the bank offset of each key's table entry.
  std::array<uint16_t, 6> keyAddresses{};
  // The scan code read while the key redefinition waits for a key.
  int16_t pressedKey = 0;

  // Every member by its name in the state, for snapshots and anything else that walks it
  // (frame/game_state.h fails to build if a member is left out).
  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("keyTableBase", keyTableBase);
    visit("keyAddresses", keyAddresses);
    visit("pressedKey", pressedKey);
  }
};

enum ControlKey { keyUp, keyDown, keyLeft, keyRight, keyFire, keyPause };

struct Menu {
  int16_t menuKey = 128;

  template <class Visitor>
  constexpr void visitFields(Visitor&& visit) const {
    visit("menuKey", menuKey);
  }
};

// Choices made on the command line, outside the game's own rules.
struct Settings {
  int16_t firstRound = 1;  // practice: the menu's "1" starts the championship here
  // A practice run (started at a chosen round) shows its end screen and points but never
  // enters the record table: a round played alone could outscore a whole championship.
  bool practice = false;
};

struct Game {
  explicit Game(host::Machine& m) : machine(m) {}

  host::Machine& machine;
  Settings settings;
  Controls controls;
  Menu menu;
  MusicState music;
  RandomSource random;
  Championship championship;
  Sight sight;
  RoundClock clock;
  ShotFlash flash;
  Targets targets;
  RoundTally tally;
  RoundResults results;
  Records records;
  std::string playerName;
  // The screen in progress, by its name in the screen table; the screen loop sets it
  // (empty until the loop starts).
  std::string_view screen;
};

// Whether control key k (a ControlKey) is held now.
inline bool controlHeld(const Game& g, int k) {
  return g.machine.bank.byte(g.controls.keyAddresses[k]) != 0;
}

}  // namespace game

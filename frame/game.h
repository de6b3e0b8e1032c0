// The game's state: plain data owned by one Game object, each subsystem a small struct
// holding the variables under their own names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "frame/music.h"
#include "host/machine.h"

namespace game {

// The screens hand over to each other by returning the next one to enter.
enum class Screen : uint8_t {
  StartUp,
  MainMenu,
  ShutDown,
  Exit,  // the program ends
};

struct Controls {
  // Bank offset of the key-down table; ESC's entry is at keyTableBase + 1.
  uint16_t keyTableBase = 0;
  // The key address table, control keys 1..6 ("ARRIBA", "ABAJO", "IZQUIERDA", "DERECHA",
  // "DISPARO", "PAUSA") at indices 0..5: the bank offset of each key's table entry.
  std::array<uint16_t, 6> keyAddresses{};
};

struct Menu {
  int16_t menuKey = 128;
};

struct Game {
  explicit Game(host::Machine& m) : machine(m) {}

  host::Machine& machine;
  Controls controls;
  Menu menu;
  MusicState music;
  // The screen in progress, by its operation's name.
  std::string_view screen = "startUp";
};

}  // namespace game

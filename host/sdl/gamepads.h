// SPDX-License-Identifier: GPL-3.0-or-later
// Game pads through SDL's game controller support: each button or stick direction presses
// the key the program entry gave for it (PadKeys), as the keyboard would. Pads may come
// and go while the game runs; with none, nothing happens.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>

#include "host/keyboard.h"
#include "host/pad_keys.h"

namespace host {

class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  void setKeys(const PadKeys& keys) { keys_ = keys; }
  // Applies a pad event (a pad plugged in or out, a button, a stick); false for any other.
  bool handle(const SDL_Event& e, Keyboard& keyboard);

 private:
  enum Input : uint8_t {
    padUp,
    padDown,
    padLeft,
    padRight,
    stickUp,
    stickDown,
    stickLeft,
    stickRight,
    south,
    east,
    west,
    north,
    start,
    back,
    inputCount
  };
  uint8_t keyFor(Input input) const;
  void set(Input input, bool pressed, Keyboard& keyboard);
  void stick(int value, Input negative, Input positive, Keyboard& keyboard);
  void releaseAll(Keyboard& keyboard);

  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  PadKeys keys_;
  // The key each input holds down now (0: none), so its release goes to the key it pressed
  // even if the screen changed the keys meanwhile; and how many inputs hold each key.
  std::array<uint8_t, inputCount> pressedKey_{};
  std::array<uint8_t, 128> holds_{};
};

}  // namespace host

// SPDX-License-Identifier: GPL-3.0-or-later
// Game pads through SDL's game controller support, fed to the shared pad mapping
// (host/present/pad_mapping.h), which presses the keys the program entry gave. Pads may come
// and go while the game runs; with none, nothing happens.
#pragma once

#include <SDL.h>

#include <map>

#include "host/machine/keyboard.h"
#include "host/machine/pad_keys.h"
#include "host/present/pad_mapping.h"

namespace host {

class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  void setKeys(const PadKeys& keys) { mapping_.setKeys(keys); }
  void setIgnored(bool ignored) { mapping_.setIgnored(ignored); }
  // The mapping the host steers into its options.
  PadMapping& mapping() { return mapping_; }
  // Applies a pad event (a pad plugged in or out, a button, a stick); false for any other.
  bool handle(const SDL_Event& e, Keyboard& keyboard);

 private:
  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  PadMapping mapping_;
};

}  // namespace host

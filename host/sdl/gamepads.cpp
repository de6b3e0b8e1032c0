// SPDX-License-Identifier: GPL-3.0-or-later
// Pad buttons and sticks turned into key presses.
#include "host/sdl/gamepads.h"

namespace host {
namespace {

// A stick direction is pressed beyond about half its travel and let go under a quarter,
// so that a stick resting near the threshold does not chatter.
constexpr int stickPress = 16384;
constexpr int stickRelease = 8192;

}  // namespace

Gamepads::Gamepads() {
  // Pads already plugged in are announced as SDL_CONTROLLERDEVICEADDED events, as later ones are.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads() {
  for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

uint8_t Gamepads::keyFor(Input input) const {
  // In the order of Input: the d-pad and the stick press the same four keys.
  static constexpr std::array<uint8_t PadKeys::*, inputCount> keyOf{
      &PadKeys::up,   &PadKeys::down,  &PadKeys::left,  &PadKeys::right, &PadKeys::up,
      &PadKeys::down, &PadKeys::left,  &PadKeys::right, &PadKeys::south, &PadKeys::east,
      &PadKeys::west, &PadKeys::north, &PadKeys::start, &PadKeys::back};
  return input < inputCount ? keys_.*keyOf[input] : 0;
}

void Gamepads::set(Input input, bool pressed, Keyboard& keyboard) {
  uint8_t& held = pressedKey_[input];
  if (pressed == (held != 0)) return;
  if (pressed) {
    const uint8_t key = keyFor(input);
    if (key == 0 || key >= holds_.size()) return;
    held = key;
    // The south button also ends a line being typed, so a player with a pad alone is never
    // stuck at the name entry.
    const uint16_t typed = input == south ? static_cast<uint16_t>(OsKey::Enter) : 0;
    if (holds_[key]++ == 0) keyboard.scanCodeEvent(key, true, typed);
  } else {
    if (--holds_[held] == 0) keyboard.scanCodeEvent(held, false);
    held = 0;
  }
}

void Gamepads::stick(int value, Input negative, Input positive, Keyboard& keyboard) {
  const auto update = [&](Input input, int along) {
    if (along > stickPress) set(input, true, keyboard);
    if (along < stickRelease) set(input, false, keyboard);
  };
  update(negative, -value);
  update(positive, value);
}

void Gamepads::releaseAll(Keyboard& keyboard) {
  for (int i = 0; i < inputCount; ++i) set(static_cast<Input>(i), false, keyboard);
}

bool Gamepads::handle(const SDL_Event& e, Keyboard& keyboard) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // Whatever the pad held is let go: the game must not see a key stuck down.
        releaseAll(keyboard);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool pressed = e.type == SDL_CONTROLLERBUTTONDOWN;
      static constexpr std::array<std::pair<uint8_t, Input>, 10> buttons{{
          {SDL_CONTROLLER_BUTTON_DPAD_UP, padUp},
          {SDL_CONTROLLER_BUTTON_DPAD_DOWN, padDown},
          {SDL_CONTROLLER_BUTTON_DPAD_LEFT, padLeft},
          {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, padRight},
          {SDL_CONTROLLER_BUTTON_A, south},
          {SDL_CONTROLLER_BUTTON_B, east},
          {SDL_CONTROLLER_BUTTON_X, west},
          {SDL_CONTROLLER_BUTTON_Y, north},
          {SDL_CONTROLLER_BUTTON_START, start},
          {SDL_CONTROLLER_BUTTON_BACK, back},
      }};
      for (const auto& [button, input] : buttons) {
        if (e.cbutton.button == button) set(input, pressed, keyboard);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick(e.caxis.value, stickLeft, stickRight, keyboard);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick(e.caxis.value, stickUp, stickDown, keyboard);  // the y axis grows downwards
      }
      return true;
    default:
      return false;
  }
}

}  // namespace host

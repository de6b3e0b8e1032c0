// SPDX-License-Identifier: GPL-3.0-or-later
// SDL's pad events as the shared mapping's buttons and axes.
#include "host/sdl/gamepads.h"

#include <array>
#include <utility>

namespace host {

// A failed start is only remembered in started_, so that the destructor does not quit a subsystem
// this object never started.
Gamepads::Gamepads() {
  // Pads already plugged in are announced as SDL_CONTROLLERDEVICEADDED events, as later ones are.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads() {
  // Pads are closed first, while the subsystem that owns them is still running.
  for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::handle(const SDL_Event& e, Keyboard& keyboard) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // SDL's `which` is a device index in the added event but an instance id in the removed
        // one. Storing the pad under its instance id lets the removal below find it.
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pad that could not be opened has no entry here, so its removal changes nothing.
      if (const auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // One mapping serves all the pads, so this call is not limited to the pad that left.
        mapping_.releaseAll(keyboard);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool pressed = e.type == SDL_CONTROLLERBUTTONDOWN;
      static constexpr std::array<std::pair<uint8_t, PadButton>, 11> buttons{{
          {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::up},
          {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::down},
          {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::left},
          {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::right},
          {SDL_CONTROLLER_BUTTON_A, PadButton::south},
          {SDL_CONTROLLER_BUTTON_B, PadButton::east},
          {SDL_CONTROLLER_BUTTON_X, PadButton::west},
          {SDL_CONTROLLER_BUTTON_Y, PadButton::north},
          {SDL_CONTROLLER_BUTTON_START, PadButton::start},
          {SDL_CONTROLLER_BUTTON_BACK, PadButton::back},
          {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::guide},
      }};
      // A button outside the table, such as a shoulder button, matches no row and presses nothing,
      // yet the event still counts as handled.
      for (const auto& [sdlButton, button] : buttons) {
        if (e.cbutton.button == sdlButton) mapping_.button(button, pressed, keyboard);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      // Only the left stick steers, its signed 16-bit value passed on unscaled; the right stick
      // and the triggers are taken and dropped.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        mapping_.axis(PadAxis::x, e.caxis.value, keyboard);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        mapping_.axis(PadAxis::y, e.caxis.value, keyboard);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace host

// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/pad_mapping.h"

namespace host {
namespace {

// A stick direction is pressed beyond about half its travel and let go under a quarter,
// so that a stick resting near the threshold does not chatter.
constexpr int stickPress = 16384;
constexpr int stickRelease = 8192;

}  // namespace

uint8_t PadMapping::keyFor(int input) const {
  // In the order of the inputs: the d-pad and the stick press the same four keys.
  static constexpr std::array<uint8_t PadKeys::*, inputCount> keyOf{
      &PadKeys::up,   &PadKeys::down, &PadKeys::left,  &PadKeys::right, &PadKeys::south,
      &PadKeys::east, &PadKeys::west, &PadKeys::north, &PadKeys::start, &PadKeys::back,
      nullptr,        &PadKeys::up,   &PadKeys::down,  &PadKeys::left,  &PadKeys::right};
  return input >= 0 && input < inputCount && keyOf[input] ? keys_.*keyOf[input] : 0;
}

void PadMapping::set(int input, bool pressed, Keyboard& keyboard) {
  if (!pressed && heldInMenu_.test(input)) {
    heldInMenu_.reset(input);
    return;
  }
  if (pressed && (inMenu_ || input == static_cast<int>(PadButton::guide))) {
    if (heldInMenu_.test(input) || pressedKey_[input] != 0) return;
    heldInMenu_.set(input);
    // The stick's directions move in the menu as the d-pad's.
    const int button = input >= stickUp ? input - stickUp : input;
    if (host_) host_(static_cast<PadButton>(button));
    return;
  }
  uint8_t& held = pressedKey_[input];
  if (pressed == (held != 0)) return;
  if (pressed) {
    const uint8_t key = ignored_ ? 0 : keyFor(input);
    if (key == 0 || key >= holds_.size()) return;
    held = key;
    // The south button also ends a line being typed, so a player with a pad alone is never
    // stuck at the name entry.
    const bool south = input == static_cast<int>(PadButton::south);
    const uint16_t typed = south ? static_cast<uint16_t>(OsKey::Enter) : 0;
    if (holds_[key]++ == 0) keyboard.scanCodeEvent(key, true, typed);
  } else {
    if (--holds_[held] == 0) keyboard.scanCodeEvent(held, false);
    held = 0;
  }
}

void PadMapping::button(PadButton button, bool pressed, Keyboard& keyboard) {
  set(static_cast<int>(button), pressed, keyboard);
}

void PadMapping::axis(PadAxis axis, int value, Keyboard& keyboard) {
  const auto update = [&](Input input, int along) {
    if (along > stickPress) set(input, true, keyboard);
    if (along < stickRelease) set(input, false, keyboard);
  };
  update(axis == PadAxis::x ? stickLeft : stickUp, -value);
  update(axis == PadAxis::x ? stickRight : stickDown, value);
}

void PadMapping::releaseAll(Keyboard& keyboard) {
  for (int i = 0; i < inputCount; ++i) set(i, false, keyboard);
}

}  // namespace host

// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The pads: SDL's virtual pad plugged in, its buttons and stick turned into the keys the
// program entry gave, and let go of when it is pulled out.
#include "host/sdl/gamepads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "host/machine/machine.h"

namespace {

// Each test drives a virtual SDL pad and checks the result in the emulated machine's memory. The
// helpers set a button or axis on the stick, then pump SDL and pass every queued event to the
// pads, which press or release keys on the machine's keyboard. The tests read the key table back,
// one byte per scan code. A change on the stick reaches that table only through deliver().
class Gamepads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    pads_.emplace();
    m_.keyboard.setVector(host::Keyboard::gameHandler);
    pads_->setKeys(keys_);
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    stick_ = SDL_JoystickOpen(index);
    ASSERT_NE(stick_, nullptr) << SDL_GetError();
    // Hands over the event for the newly attached pad, so it is known before a test presses
    // anything.
    deliver();
  }
  void TearDown() override {
    if (stick_) SDL_JoystickClose(stick_);
    pads_.reset();
    SDL_Quit();
  }
  // Whatever the pad has done reaches the keyboard.
  void deliver() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads_->handle(e, m_.keyboard);
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0);
    deliver();
  }
  void axis(SDL_GameControllerAxis a, int value) {
    // The value must fit -32768 to 32767, or the cast changes it.
    SDL_JoystickSetVirtualAxis(stick_, a, static_cast<Sint16>(value));
    deliver();
  }
  bool down(uint8_t scanCode) const {
    return m_.bank.byte(static_cast<uint16_t>(host::Keyboard::keyDownTable + scanCode)) != 0;
  }

  host::Machine m_;
  // Optional so that it is built after SDL_Init and destroyed before SDL_Quit.
  std::optional<host::Gamepads> pads_;
  host::PadKeys keys_{
      .up = 16, .down = 30, .left = 24, .right = 25, .south = 57, .start = 59, .back = 1};
  SDL_Joystick* stick_ = nullptr;
};

TEST_F(Gamepads, ButtonsAndTheStickPressTheGivenKeys) {
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_TRUE(down(16));
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  EXPECT_FALSE(down(16));

  axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_TRUE(down(24));
  axis(SDL_CONTROLLER_AXIS_LEFTX, -12000);  // back a little: still held
  EXPECT_TRUE(down(24));
  // One event crosses from side to side, so it must release 24 as well as press 25.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  EXPECT_FALSE(down(24));
  EXPECT_TRUE(down(25));
  // Centring x releases 25, which the sweep below expects to be up.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);  // the y axis grows downwards
  EXPECT_TRUE(down(30));

  button(SDL_CONTROLLER_BUTTON_START, true);
  button(SDL_CONTROLLER_BUTTON_BACK, true);
  EXPECT_TRUE(down(59));
  EXPECT_TRUE(down(1));
  button(SDL_CONTROLLER_BUTTON_B, true);  // no key given to it here
  // Starts at 2 because back still holds 1; 30 and 59 are held by the stick and start.
  for (int sc = 2; sc < 128; ++sc) {
    if (sc != 30 && sc != 59) {
      EXPECT_FALSE(down(static_cast<uint8_t>(sc))) << sc;
    }
  }
}

TEST_F(Gamepads, AKeyHeldAcrossAChangeOfKeysIsLetGoOfItself) {
  button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(down(57));
  host::PadKeys menu = keys_;
  menu.south = 2;  // the main menu's "1"
  pads_->setKeys(menu);
  // The release must clear 57, the code pressed, although south now means 2.
  button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_FALSE(down(57));
  button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(down(2));
}

TEST_F(Gamepads, APadPulledOutLetsGoOfItsKeys) {
  button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  ASSERT_TRUE(down(25));
  SDL_JoystickClose(stick_);
  // Keeps TearDown from closing the stick twice.
  stick_ = nullptr;
  SDL_JoystickDetachVirtual(0);
  deliver();
  EXPECT_FALSE(down(25));
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The window's typed text, through SDL's own event queue on its dummy video driver: the
// text a key press brings is kept or dropped with that press alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "host/machine/machine.h"
#include "host/machine/memory_map.h"
#include "host/sdl/sdl_backend.h"

namespace {

constexpr uint8_t usageA = 0x04, scanCodeA = 30;
constexpr uint8_t usageLeftOut = 0x87;  // the Brazilian and Japanese "/" key, not in the map

class WindowTextInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) savedDriver_ = driver;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    m_.bank.setByte(host::handlerOffset + usageA, scanCodeA);
    host::SdlOptions options;
    options.mute = true;
    options.allowInvisibleDisplay = true;
    window_.emplace(std::move(options));
    std::string error;
    ASSERT_TRUE(window_->open(m_, error)) << error;
    m_.setBackend(&*window_);
    deliver();  // the system's handler is in force: the window starts taking text
  }
  void TearDown() override {
    m_.setBackend(nullptr);
    window_.reset();
    if (savedDriver_) {
      ::setenv("SDL_VIDEODRIVER", savedDriver_->c_str(), 1);
    } else {
      ::unsetenv("SDL_VIDEODRIVER");
    }
  }

  // The clock runs on a few units: the window fetches what is queued.
  void deliver() {
    for (int i = 0; i < 16; ++i) m_.idleStep();
  }
  void key(uint8_t usage, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(usage);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, typed, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  std::string buffer() const {
    std::string s;
    for (uint16_t c : m_.keyboard.systemBuffer()) s += static_cast<char>(c);
    return s;
  }

  host::Machine m_;
  std::optional<host::SdlBackend> window_;
  std::optional<std::string> savedDriver_;
};

TEST_F(WindowTextInput, OnlyTheIgnoredRepeatLosesItsText) {
  key(usageA, true);  // held as the line input begins
  deliver();
  m_.keyboard.ignoreRepeatsOfHeldKeys();
  key(usageA, true, true);
  text("a");  // a repeat of the held key: typed nothing
  key(usageLeftOut, true);
  text("/");  // a key the map leaves out still types
  key(usageLeftOut, false);
  key(usageA, true, true);
  text("a");
  key(usageA, false);
  key(usageA, true);
  text("a");  // pressed afresh: typed
  deliver();
  EXPECT_EQ(buffer(), "/a");
}

// A tap whose press and release come in one batch (a quick tap, or a busy moment of the
// host) still reaches the game: the key is down for one step of the game, then up.
TEST_F(WindowTextInput, ATapThatCameAllAtOnceIsDownForAStep) {
  m_.keyboard.setVector(host::Keyboard::gameHandler);
  const uint16_t held = host::Keyboard::keyDownTable + scanCodeA;
  key(usageA, true);
  key(usageA, false);
  key(usageA, true);
  key(usageA, false);
  std::string seen;  // what the game reads at each step from the first press: 1 down, 0 up
  for (int i = 0; i < 32 && seen.size() < 6; ++i) {
    m_.idleStep();
    if (!seen.empty() || m_.bank.byte(held)) seen += m_.bank.byte(held) ? '1' : '0';
  }
  EXPECT_EQ(seen, "101000");
}

}  // namespace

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
#include <vector>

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

  // The clock runs on four ticks: the window fetches what is queued, and a tap's release
  // comes once a tick's pass has read its press.
  void deliver() {
    for (uint32_t i = 0; i < 4 * host::unitsPerTick; ++i) m_.idleStep();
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
// host) still reaches the game, which reads its keys at each tick: the key is down until the
// step of the next tick has run, then up for a step, and the second tap the same.
TEST_F(WindowTextInput, ATapThatCameAllAtOnceIsDownUntilATickHasReadIt) {
  m_.keyboard.setVector(host::Keyboard::gameHandler);
  const uint16_t held = host::Keyboard::keyDownTable + scanCodeA;
  key(usageA, true);
  key(usageA, false);
  key(usageA, true);
  key(usageA, false);
  std::vector<uint64_t> changes;  // the units at which the key went down or up
  bool down = false;
  for (uint32_t i = 0; i < 4 * host::unitsPerTick; ++i) {
    m_.idleStep();
    if ((m_.bank.byte(held) != 0) == down) continue;
    down = !down;
    changes.push_back(m_.unit());
  }
  ASSERT_EQ(changes.size(), 4u);
  const uint64_t tick = host::unitsPerTick;
  const uint64_t firstRead = (changes[0] + tick - 1) / tick * tick;
  EXPECT_EQ(changes[1], firstRead + 1) << "up in the step after the tick's";
  EXPECT_EQ(changes[2], firstRead + 2) << "down again a step later";
  EXPECT_EQ(changes[3], firstRead + tick + 1) << "up after the next tick's step";
}

}  // namespace
